// The removal and loading of modules on the recording window.
#include "base/AppError.h"
#include "base/LocalText.h"
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "support/ExpectedTexts.h"
#include "support/SystemErrorText.h"
#include "support/WindowlessTest.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>
#include <chrono>
#include <optional>

using namespace std::chrono_literals;
using Shown = RecordingDialogs::Shown;

class TestModuleTransfer : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void removesTheSelectedModule_data();
    void removesTheSelectedModule();
    void keepsAModuleWhoseCopyWasNotSaved();
    void saysTheModuleStaysWhenTheEraseCannotStart();
    void keepsTheModuleAndTheEarlierCopyAfterAFailedSave_data();
    void keepsTheModuleAndTheEarlierCopyAfterAFailedSave();
    void removesAModuleSavedInParts();
    void keepsAnEarlierCopyAfterAGoodSave();
    void keepsAnotherModulesCopyThatASaveInPartsWrites_data();
    void keepsAnotherModulesCopyThatASaveInPartsWrites();
    void leavesAnotherModulesCopyInPlaceWhileTheSaveRuns();
    void removesAModuleNamedLikeTheTool();
    void refusesANameThatIsNoPlainFileName_data();
    void refusesANameThatIsNoPlainFileName();
    void removesANameHoldingASemicolonWhole();
    void removesANameInBytesThatAreNoUtf8();
    void removesNothingWithoutASelection();
    void removalWithTheToolMissing();
    void loadsTheChosenFile();
    void loadsNothingWhenTheDialogIsCancelled();
    void loadWithTheToolMissing();

private:
    void List(const QStringList& names);
    void Select(const QString& name);
    // The names in the grid's module rows, top to bottom.
    QStringList ListedNames() const;
    void Remove() { RemoveSelectedModule(m_program->Context()); }
};

void TestModuleTransfer::List(const QStringList& names) {
    m_program->folder.WriteState(ModulesState(names));
    RetrieveFileListing(m_program->Context());
    m_program->window.statusTexts.clear();
}

// Where a name sorts among the others is the system collation's to decide.
void TestModuleTransfer::Select(const QString& name) {
    const qsizetype index = ListedNames().indexOf(name);
    if (index < 0)
        QFAIL(qPrintable(name + " is not listed"));
    m_program->window.SetGridCurrentRow(int(index) + 1);
}

QStringList TestModuleTransfer::ListedNames() const {
    QStringList names;
    for (int row = 1; row < m_program->window.GridRowCount(); ++row)
        names << m_program->window.GridCell(0, row);
    return names;
}

void TestModuleTransfer::removesTheSelectedModule_data() {
    QTest::addColumn<QStringList>("modules");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("middle row") << QStringList{"alpha", "beta", "gamma"} << 2
                                << QStringList{"alpha", "gamma"} << 2;
    QTest::newRow("last row") << QStringList{"alpha", "beta", "gamma"} << 3
                              << QStringList{"alpha", "beta"} << 2;
    QTest::newRow("only module") << QStringList{"solo"} << 1 << QStringList{} << 0;
}

void TestModuleTransfer::removesTheSelectedModule() {
    QFETCH(QStringList, modules);
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);
    List(modules);
    m_program->window.SetGridCurrentRow(row);
    const QString name = modules[row - 1];
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", name},
                                 {"-u", "-w", "erase", "-f", name},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile(name + ".cod").size(), 4096);
    QCOMPARE(m_program->window.statusTexts, RemovalStatusTexts);
    QCOMPARE(m_program->window.progress, (QList<int>{33, 66, 100}));
    QVERIFY(!m_program->window.progressVisible);
    QCOMPARE(ListedNames(), left);
    QCOMPARE(m_program->window.GridSelectedRow(), selectedAfter);
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

// The copy must reach the PC before the module leaves the device; an earlier copy stays as it is.
void TestModuleTransfer::keepsAModuleWhoseCopyWasNotSaved() {
    List({"alpha", "beta"});
    m_program->folder.WriteFile("beta.cod", "an earlier copy");
    m_program->folder.WriteFaults("save", {{"crash", true}});
    m_program->window.SetGridCurrentRow(2);
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "beta"}, {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", NotRemovedWithoutCopyText("beta", CrashedText),
                            MessageIcon::Error}}));
    QCOMPARE(m_program->folder.ReadFile("beta.cod"), QByteArray("an earlier copy"));
    QCOMPARE(m_program->window.GridCell(0, 2), QStringLiteral("beta"));
    QCOMPARE(m_program->window.GridSelectedRow(), 2);
    QCOMPARE(m_program->window.statusTexts, RemovalStatusTexts);
}

// The tool may no longer be run once the save has begun (it loses the permission while the
// question whether to stop the save is open, answered No): the erase cannot start, and its box
// says the module is still on the device and its copy on the PC.
void TestModuleTransfer::saysTheModuleStaysWhenTheEraseCannotStart() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no permission to execute a file");
#endif
    m_program.emplace(300ms);
    QFile::setPermissions(m_program->folder.FilePath("JavaLoader.exe"),
                          QFile::ReadOwner | QFile::WriteOwner);
    if (QFileInfo(m_program->folder.FilePath("JavaLoader.exe")).isExecutable())
        QSKIP("The folder's file system keeps no permissions (exFAT), so the tool stays a program");
    QFile::setPermissions(m_program->folder.FilePath("JavaLoader.exe"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    List({"alpha"});
    m_program->folder.WriteFaults("save", {{"hangSeconds", 1}});
    m_program->dialogs.whileShown = [] {
        QFile::setPermissions("JavaLoader.exe", QFile::ReadOwner | QFile::WriteOwner);
    };
    m_program->window.SetGridCurrentRow(1);
    Remove();

    const QString cannot = ExpectedStartFailure(StartFailure::NotExecutable);
    QCOMPARE(m_program->dialogs.MessageTexts(),
             (QStringList{"alpha was not removed from the device; its copy was saved to the PC. " +
                              cannot,
                          ListNotUpdated + u' ' + cannot}));
    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "alpha"}}));
    QCOMPARE(m_program->folder.ReadFile("alpha.cod").size(), 4096);
    QCOMPARE(ListedNames(), QStringList{"alpha"});
    QCOMPARE(m_program->window.statusTexts, RemovalStatusTexts);
    QVERIFY(!m_program->window.progressVisible);
}

void TestModuleTransfer::keepsTheModuleAndTheEarlierCopyAfterAFailedSave_data() {
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QByteArray>("earlier"); // empty for none
    QTest::addColumn<QString>("failure");    // how the save's run failed, when it did
    const QJsonObject fragment{{"saveFragmentBytes", 1024}};
    const QJsonObject empty{{"saveEmpty", true}};
    const QString diskFull =
        QStringLiteral("JavaLoader.exe failed: Error: cannot write beta.cod: no space left on "
                       "device");
    QTest::newRow("fragment, earlier copy")
        << fragment << QByteArray("an earlier copy") << diskFull;
    QTest::newRow("fragment, no earlier copy") << fragment << QByteArray() << diskFull;
    QTest::newRow("empty copy, earlier copy")
        << empty << QByteArray("an earlier copy") << QString();
    QTest::newRow("empty copy, no earlier copy") << empty << QByteArray() << QString();
}

// A full disk: the tool writes a fragment and fails, and its status tells the copy is not whole.
// A save that ends with status 0 but leaves an empty file has saved nothing either. The earlier
// copy comes back in place of what the save left, which is no copy and is not kept under a copy's
// name.
void TestModuleTransfer::keepsTheModuleAndTheEarlierCopyAfterAFailedSave() {
    QFETCH(QJsonObject, fault);
    QFETCH(QByteArray, earlier);
    QFETCH(QString, failure);
    List({"alpha", "beta"});
    if (!earlier.isEmpty())
        m_program->folder.WriteFile("beta.cod", earlier);
    m_program->folder.WriteFaults("save", fault);
    m_program->window.SetGridCurrentRow(2);
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "beta"}, {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->dialogs.MessageTexts(),
             QStringList{NotRemovedWithoutCopyText("beta", failure)});
    if (earlier.isEmpty())
        QVERIFY(!QFileInfo::exists("beta.cod"));
    else
        QCOMPARE(m_program->folder.ReadFile("beta.cod"), earlier);
    QCOMPARE(QDir().entryList({"Blumdrift*", "Earlier*"}, QDir::Files), QStringList());
    QCOMPARE(m_program->window.GridCell(0, 2), QStringLiteral("beta"));
}

// A tool that saves in parts is as good as one that saves one file.
void TestModuleTransfer::removesAModuleSavedInParts() {
    List({"alpha", "beta"});
    m_program->folder.WriteFaults("save", {{"savePartBytes", 1500}});
    m_program->window.SetGridCurrentRow(1);
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "alpha"},
                                 {"-u", "-w", "erase", "-f", "alpha"},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(QDir().entryList({"alpha*"}, QDir::Files, QDir::Name),
             (QStringList{"alpha-1.cod", "alpha-2.cod", "alpha.cod"}));
    QCOMPARE(m_program->folder.ReadFile("alpha-2.cod").size(), 4096 - 3000);
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

// Once the new copy is whole, the earlier one is kept under the first free earlier-copy name;
// another module's copy, which only begins like this one's name, is back where it was.
void TestModuleTransfer::keepsAnEarlierCopyAfterAGoodSave() {
    List({"alpha", "alpha-lite"});
    m_program->folder.WriteFile("alpha.cod", "an earlier copy");
    m_program->folder.WriteFile("Earlier copy 1 of alpha.cod", "the first earlier copy");
    m_program->folder.WriteFile("alpha-lite.cod", "another module's copy");
    Select("alpha");
    Remove();

    QCOMPARE(
        m_program->folder.Received().mid(1, 2),
        (QList<QStringList>{{"-u", "-w", "save", "alpha"}, {"-u", "-w", "erase", "-f", "alpha"}}));
    QCOMPARE(m_program->folder.ReadFile("alpha.cod").size(), 4096);
    QCOMPARE(m_program->folder.ReadFile("Earlier copy 1 of alpha.cod"),
             QByteArray("the first earlier copy"));
    QCOMPARE(m_program->folder.ReadFile("Earlier copy 2 of alpha.cod"),
             QByteArray("an earlier copy"));
    QCOMPARE(m_program->folder.ReadFile("alpha-lite.cod"), QByteArray("another module's copy"));
    QCOMPARE(QDir().entryList({"Blumdrift*"}, QDir::Files), QStringList());
}

void TestModuleTransfer::keepsAnotherModulesCopyThatASaveInPartsWrites_data() {
    QTest::addColumn<bool>("removedBefore");
    QTest::newRow("game-1 removed before") << true;
    QTest::newRow("game-1 still listed") << false;
}

// The second part of game's copy takes the name of game-1's copy, which is kept under an
// earlier-copy name; the user is told which file holds what.
void TestModuleTransfer::keepsAnotherModulesCopyThatASaveInPartsWrites() {
    QFETCH(bool, removedBefore);
    List({"game", "game-1"});
    if (removedBefore) {
        Select("game-1");
        Remove();
    } else {
        m_program->folder.WriteFile("game-1.cod", "game-1's copy");
    }
    const QByteArray otherCopy = m_program->folder.ReadFile("game-1.cod");
    QVERIFY(!otherCopy.isEmpty());
    m_program->folder.WriteFaults("save", {{"savePartBytes", 1500}});
    Select("game");
    Remove();

    QCOMPARE(m_program->folder.Received().mid(removedBefore ? 4 : 1),
             (QList<QStringList>{{"-u", "-w", "save", "game"},
                                 {"-u", "-w", "erase", "-f", "game"},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(QDir().entryList({"game*"}, QDir::Files, QDir::Name),
             (QStringList{"game-1.cod", "game-2.cod", "game.cod"}));
    QCOMPARE(m_program->folder.ReadFile("game-1.cod").size(), 1500);
    QCOMPARE(m_program->folder.ReadFile("Earlier copy 1 of game-1.cod"), otherCopy);
    QCOMPARE(QDir().entryList({"Blumdrift*", "Earlier*"}, QDir::Files),
             QStringList{"Earlier copy 1 of game-1.cod"});
    // Once game-1 is off the device, nothing tells its copy from a part of game's.
    const QList<Shown> told{{"message", "Blumdrift",
                             "game-1.cod now holds part of the copy of game; the copy of game-1 "
                             "it held is kept as \"Earlier copy 1 of game-1.cod\"."}};
    QCOMPARE(m_program->dialogs.shown, removedBefore ? QList<Shown>() : told);
}

// The save hangs until the question whether to stop it, which shows the folder mid-save: this
// module's earlier copy waits under its set-aside name, another listed module's copy stays where
// it is (a duplicate waits for it). A stopped save is a failed one: nothing is erased, and both
// copies are left as they were.
void TestModuleTransfer::leavesAnotherModulesCopyInPlaceWhileTheSaveRuns() {
    m_program.emplace(3s);
    List({"game", "game-1"});
    m_program->folder.WriteFile("game.cod", "game's earlier copy");
    m_program->folder.WriteFile("game-1.cod", "game-1's copy");
    m_program->folder.WriteFaults("save", {{"hangSeconds", 60}});
    QList<QStringList> folderWhileAsked;
    m_program->dialogs.whileShown = [&] {
        folderWhileAsked << QDir().entryList({"game*", "Blumdrift*", "Earlier*"}, QDir::Files,
                                             QDir::Name);
    };
    m_program->dialogs.QueueStopAnswer(true);
    Select("game");
    Remove();

    // What came instead of the question, when something did, is the clue to why.
    const auto& first = m_program->dialogs.shown.first();
    QVERIFY2(first.kind == QStringLiteral("stop"), qPrintable(first.kind + u' ' + first.text));
    QCOMPARE(folderWhileAsked.first(),
             (QStringList{"Blumdrift set aside 1 game-1.cod", "Blumdrift set aside 1 game.cod",
                          "game-1.cod"}));
    QCOMPARE(m_program->dialogs.MessageTexts(),
             QStringList{NotRemovedWithoutCopyText("game", StoppedText)});
    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "game"}, {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile("game.cod"), QByteArray("game's earlier copy"));
    QCOMPARE(m_program->folder.ReadFile("game-1.cod"), QByteArray("game-1's copy"));
    QCOMPARE(QDir().entryList({"Blumdrift*", "Earlier*"}, QDir::Files), QStringList());
    QVERIFY(ListedNames().contains(QStringLiteral("game")));
}

// The tool's own file begins like the copy's name; it stays in place and runs the save.
void TestModuleTransfer::removesAModuleNamedLikeTheTool() {
    List({"JavaLoader", "alpha"});
    Select("JavaLoader");
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "JavaLoader"},
                                 {"-u", "-w", "erase", "-f", "JavaLoader"},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile("JavaLoader.cod").size(), 4096);
    QVERIFY(QFileInfo("JavaLoader.exe").isExecutable());
    QCOMPARE(QDir().entryList({"Blumdrift*", "Earlier*"}, QDir::Files), QStringList());
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

void TestModuleTransfer::refusesANameThatIsNoPlainFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../outside";
    QTest::newRow("absolute path") << "/etc/passwd";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("drive colon") << "C:evil";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("control character") << "bell\x07";
}

// Such a name would put the copy, and the check for it, outside the working folder.
void TestModuleTransfer::refusesANameThatIsNoPlainFileName() {
    QFETCH(QString, name);
    m_program->folder.WriteFaults("dir", {{"rawStdout", name + " 1.0 2048 \r\n"}});
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->window.GridCell(0, 1), name);
    m_program->window.statusTexts.clear();
    Remove();

    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error",
                            name + " was not removed from the device because its name is not a "
                                   "plain file name, so no copy of it can be saved to the PC.",
                            MessageIcon::Error}}));
    QCOMPARE(m_program->folder.Received().size(), 1);
    QVERIFY(m_program->window.statusTexts.isEmpty());
    QVERIFY(!m_program->window.progressVisible);
}

void TestModuleTransfer::removesANameHoldingASemicolonWhole() {
    List({"alpha", "alpha;backup"});
    m_program->window.SetGridCurrentRow(2);
    Remove();

    QCOMPARE(m_program->folder.Received().mid(1, 2),
             (QList<QStringList>{{"-u", "-w", "save", "alpha;backup"},
                                 {"-u", "-w", "erase", "-f", "alpha;backup"}}));
    QCOMPARE(m_program->folder.ReadFile("alpha;backup.cod").size(), 4096);
    QCOMPARE(ListedNames(), QStringList{"alpha"});
}

// A name listed in bytes that are no UTF-8 (café in Latin-1) goes back to the tool as those
// bytes, and its copy's file name is made of them.
void TestModuleTransfer::removesANameInBytesThatAreNoUtf8() {
    const QByteArray name("caf\xe9");
    try {
        FolderGate(m_program->folder.Path()).Kind(FromLocal8BitExact(name + ".cod"));
    } catch (const AppError&) {
        QSKIP("The folder's file system takes no name that is not UTF-8 (exFAT); the refusal of "
              "such a copy is tst_FolderGate's");
    }
    List({"alpha", FromLocal8BitExact(name)});
    Select(FromLocal8BitExact(name));
    Remove();

    QCOMPARE(m_program->dialogs.MessageTexts(), QStringList());
    QList<QList<QByteArray>> received;
    for (const QStringList& arguments : m_program->folder.Received().mid(1)) {
        QList<QByteArray>& bytes = received.emplace_back();
        for (const QString& argument : arguments)
            bytes << ToLocal8BitExact(argument);
    }
    QCOMPARE(received, (QList<QList<QByteArray>>{{"-u", "-w", "save", name},
                                                 {"-u", "-w", "erase", "-f", name},
                                                 {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile(FromLocal8BitExact(name + ".cod")).size(), 4096);
    QCOMPARE(ListedNames(), QStringList{"alpha"});
}

void TestModuleTransfer::removesNothingWithoutASelection() {
    Remove();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", "No File Selected!", MessageIcon::Error,
                            TextEcho::Normal, MessageOwner::None}}));
    QVERIFY(m_program->folder.Received().isEmpty());
    QVERIFY(m_program->window.statusTexts.isEmpty());
    QVERIFY(m_program->window.progress.isEmpty());
}

void TestModuleTransfer::removalWithTheToolMissing() {
    List({"alpha"});
    m_program->folder.RemoveTool();
    Remove();
    const Shown missingTool = MissingToolMessage(m_program->gate.Path());
    QCOMPARE(
        m_program->dialogs.shown,
        (QList<Shown>{missingTool,
                      {"message", "Error", NotRemovedWithoutCopyText("alpha"), MessageIcon::Error},
                      missingTool}));
    QCOMPARE(m_program->window.statusText, QString());
    QVERIFY(!m_program->window.progressVisible);
    QCOMPARE(m_program->window.GridSelectedRow(), 1);
}

void TestModuleTransfer::loadsTheChosenFile() {
    QVERIFY(QDir().mkdir("my modules"));
    m_program->folder.WriteFile("my modules/Field Notes.cod", QByteArray(3000, 'c'));
    const QString path = m_program->folder.FilePath("my modules/Field Notes.cod");
    m_program->dialogs.QueueFile(path);
    QString statusWhileShown;
    m_program->dialogs.whileShown = [&] { statusWhileShown = m_program->window.statusText; };
    LoadModuleToDevice(m_program->Context());

    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"file", QString(), "*.cod and *.jar files |*.cod; *.jar"}}));
    QCOMPARE(statusWhileShown, QStringLiteral("Loading File To Device..."));
    QCOMPARE(m_program->runner.Session().ToolCommandLine,
             QStringLiteral("javaloader.exe -u -w dir"));
    QCOMPARE(m_program->folder.Received(),
             (QList<QStringList>{{"-u", "-w", "load", path}, {"-u", "-w", "dir"}}));
    QCOMPARE(
        m_program->window.statusTexts,
        (QStringList{"Loading File To Device...", "Retrieving Files...", QString(), QString()}));
    QVERIFY(ListedNames().contains(QStringLiteral("Field_Notes")));
}

void TestModuleTransfer::loadsNothingWhenTheDialogIsCancelled() {
    LoadModuleToDevice(m_program->Context());
    QVERIFY(m_program->folder.Received().isEmpty());
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Loading File To Device...", QString()}));
}

void TestModuleTransfer::loadWithTheToolMissing() {
    m_program->folder.RemoveTool();
    m_program->dialogs.QueueFile(m_program->folder.FilePath("a.cod"));
    LoadModuleToDevice(m_program->Context());
    const QString missingTool = MissingToolBoxText(m_program->gate.Path());
    QCOMPARE(m_program->dialogs.MessageTexts(), (QStringList{missingTool, missingTool}));
    QCOMPARE(m_program->window.statusText, QString());
}

QTEST_GUILESS_MAIN(TestModuleTransfer)
#include "tst_ModuleTransfer.moc"
