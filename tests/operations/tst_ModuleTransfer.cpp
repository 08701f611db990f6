#include "bridge/ProgramVariables.h"
#include "support/StartedProgram.h"
#include "ui/StringGrid.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

const Shown MissingTool{"message", "Error", "Could not run JavaLoader.exe - File does not exist."};
const QStringList RemovalStatus{"Saving File from Device to PC...",
                                QString(),
                                "Removing File From Device...",
                                "Retrieving Files...",
                                QString(),
                                QString()};

} // namespace

class TestModuleTransfer : public StartedProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void removesTheSelectedModule_data();
    void removesTheSelectedModule();
    void keepsAModuleWhoseCopyWasNotSaved();
    void keepsTheModuleAndTheEarlierCopyAfterAFailedSave_data();
    void keepsTheModuleAndTheEarlierCopyAfterAFailedSave();
    void removesAModuleSavedInParts();
    void replacesAnEarlierCopyAfterAGoodSave();
    void refusesANameThatIsNoPlainFileName_data();
    void refusesANameThatIsNoPlainFileName();
    void removesANameHoldingASemicolonWhole();
    void removesNothingWithoutASelection();
    void removesFromTheMenuWhileAnotherPageIsInFront();
    void removalWithTheToolMissing();
    void loadsTheChosenFile();
    void loadsNothingWhenTheDialogIsCancelled();
    void loadWithTheToolMissing();

private:
    void List(const QStringList& names);
};

void TestModuleTransfer::List(const QStringList& names) {
    m_program->folder.WriteState(ModulesState(names));
    m_program->form->btRetrieveFiles->click();
    m_program->form->statusTexts.clear();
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
    StringGrid* grid = m_program->form->strgrdFileList;
    grid->SetRow(row);
    const QString name = modules[row - 1];
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", name},
                                 {"-u", "-w", "erase", "-f", name},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->folder.ReadFile(name + ".cod").size(), 4096);
    QCOMPARE(m_program->form->statusTexts, RemovalStatus);
    QCOMPARE(m_program->form->progress, (QList<int>{33, 66, 100}));
    QVERIFY(m_program->form->ProgressBar->isHidden());
    QCOMPARE(grid->RowCount(), left.size() + 1);
    for (int i = 0; i < left.size(); ++i)
        QCOMPARE(grid->Cells(0, i + 1), left[i]);
    QCOMPARE(grid->Row(), selectedAfter);
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

// The copy must reach the PC before the module leaves the device; an earlier copy stays as it is.
void TestModuleTransfer::keepsAModuleWhoseCopyWasNotSaved() {
    List({"alpha", "beta"});
    m_program->folder.WriteFile("beta.cod", "an earlier copy");
    m_program->folder.WriteState({{"faults", QJsonObject{{"command", "save"}, {"crash", true}}}});
    m_program->form->strgrdFileList->SetRow(2);
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "beta"}, {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error",
                            "beta was not removed from the device because no copy of it could be "
                            "saved to the PC.",
                            MessageIcon::Error}}));
    QCOMPARE(m_program->folder.ReadFile("beta.cod"), QByteArray("an earlier copy"));
    QCOMPARE(m_program->form->strgrdFileList->Cells(0, 2), QStringLiteral("beta"));
    QCOMPARE(m_program->form->strgrdFileList->Row(), 2);
    QCOMPARE(m_program->form->statusTexts, RemovalStatus);
}

void TestModuleTransfer::keepsTheModuleAndTheEarlierCopyAfterAFailedSave_data() {
    QTest::addColumn<QByteArray>("earlier"); // empty for none
    QTest::newRow("earlier copy") << QByteArray("an earlier copy");
    QTest::newRow("no earlier copy") << QByteArray();
}

// A full disk: the tool writes a fragment and fails. Its status is what tells the copy is not
// whole; the earlier copy comes back in place of the fragment.
void TestModuleTransfer::keepsTheModuleAndTheEarlierCopyAfterAFailedSave() {
    QFETCH(QByteArray, earlier);
    List({"alpha", "beta"});
    if (!earlier.isEmpty())
        m_program->folder.WriteFile("beta.cod", earlier);
    m_program->folder.WriteState(
        {{"faults", QJsonObject{{"command", "save"}, {"saveFragmentBytes", 1024}}}});
    m_program->form->strgrdFileList->SetRow(2);
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "beta"}, {"-u", "-w", "dir"}}));
    QCOMPARE(m_program->dialogs.MessageTexts(),
             QStringList{"beta was not removed from the device because no copy of it could be "
                         "saved to the PC."});
    if (earlier.isEmpty())
        QCOMPARE(m_program->folder.ReadFile("beta.cod").size(), 1024);
    else
        QCOMPARE(m_program->folder.ReadFile("beta.cod"), earlier);
    QCOMPARE(QDir().entryList({"Blumdrift*"}, QDir::Files), QStringList());
    QCOMPARE(m_program->form->strgrdFileList->Cells(0, 2), QStringLiteral("beta"));
}

// A tool that saves in parts is as good as one that saves one file.
void TestModuleTransfer::removesAModuleSavedInParts() {
    List({"alpha", "beta"});
    m_program->folder.WriteState(
        {{"faults", QJsonObject{{"command", "save"}, {"savePartBytes", 1500}}}});
    m_program->form->strgrdFileList->SetRow(1);
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1),
             (QList<QStringList>{{"-u", "-w", "save", "alpha"},
                                 {"-u", "-w", "erase", "-f", "alpha"},
                                 {"-u", "-w", "dir"}}));
    QCOMPARE(QDir().entryList({"alpha*"}, QDir::Files, QDir::Name),
             (QStringList{"alpha-1.cod", "alpha-2.cod", "alpha.cod"}));
    QCOMPARE(m_program->folder.ReadFile("alpha-2.cod").size(), 4096 - 3000);
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

// The set-aside copy goes once the new one is whole; a file that only begins like a copy's name
// is back where it was.
void TestModuleTransfer::replacesAnEarlierCopyAfterAGoodSave() {
    List({"alpha", "alpha-lite"});
    m_program->folder.WriteFile("alpha.cod", "an earlier copy");
    m_program->folder.WriteFile("alpha-lite.cod", "another module's copy");
    // Where "alpha" sorts beside "alpha-lite" is the system collation's to decide.
    StringGrid* grid = m_program->form->strgrdFileList;
    grid->SetRow(grid->Cells(0, 1) == "alpha" ? 1 : 2);
    QCOMPARE(grid->Cells(0, grid->Row()), QString("alpha"));
    m_program->form->btRemoveFile->click();

    QCOMPARE(
        m_program->ReceivedSinceStart().mid(1, 2),
        (QList<QStringList>{{"-u", "-w", "save", "alpha"}, {"-u", "-w", "erase", "-f", "alpha"}}));
    QCOMPARE(m_program->folder.ReadFile("alpha.cod").size(), 4096);
    QCOMPARE(m_program->folder.ReadFile("alpha-lite.cod"), QByteArray("another module's copy"));
    QCOMPARE(QDir().entryList({"Blumdrift*"}, QDir::Files), QStringList());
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
    m_program->folder.WriteState(
        {{"faults", QJsonObject{{"command", "dir"}, {"rawStdout", name + " 1.0 2048 \r\n"}}}});
    m_program->form->btRetrieveFiles->click();
    QCOMPARE(m_program->form->strgrdFileList->Cells(0, 1), name);
    m_program->form->statusTexts.clear();
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error",
                            name + " was not removed from the device because its name is not a "
                                   "plain file name, so no copy of it can be saved to the PC.",
                            MessageIcon::Error}}));
    QCOMPARE(m_program->ReceivedSinceStart().size(), 1);
    QVERIFY(m_program->form->statusTexts.isEmpty());
    QVERIFY(m_program->form->ProgressBar->isHidden());
}

void TestModuleTransfer::removesANameHoldingASemicolonWhole() {
    List({"alpha", "alpha;backup"});
    m_program->form->strgrdFileList->SetRow(2);
    m_program->form->btRemoveFile->click();

    QCOMPARE(m_program->ReceivedSinceStart().mid(1, 2),
             (QList<QStringList>{{"-u", "-w", "save", "alpha;backup"},
                                 {"-u", "-w", "erase", "-f", "alpha;backup"}}));
    QCOMPARE(m_program->folder.ReadFile("alpha;backup.cod").size(), 4096);
    QCOMPARE(m_program->form->strgrdFileList->RowCount(), 2);
    QCOMPARE(m_program->form->strgrdFileList->Cells(0, 1), QStringLiteral("alpha"));
}

void TestModuleTransfer::removesNothingWithoutASelection() {
    m_program->form->btRemoveFile->click();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", "No File Selected!", MessageIcon::Error,
                            TextEcho::Normal, MessageOwner::None}}));
    QVERIFY(m_program->ReceivedSinceStart().isEmpty());
    QVERIFY(m_program->form->statusTexts.isEmpty());
    QVERIFY(m_program->form->progress.isEmpty());
}

void TestModuleTransfer::removesFromTheMenuWhileAnotherPageIsInFront() {
    List({"alpha", "beta"});
    m_program->form->PageControl->setCurrentIndex(0);
    m_program->form->RemoveFilefromDevice1->trigger();
    QVERIFY(m_program->dialogs.shown.isEmpty());
    QCOMPARE(m_program->form->PageControl->currentIndex(), 0);
    QCOMPARE(m_program->form->strgrdFileList->Cells(0, 1), QStringLiteral("beta"));
    QCOMPARE(m_program->form->statusTexts, RemovalStatus);
    QVERIFY(m_program->form->ProgressBar->isHidden());
}

void TestModuleTransfer::removalWithTheToolMissing() {
    List({"alpha"});
    m_program->RemoveTool();
    m_program->form->btRemoveFile->click();
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{MissingTool,
                           {"message", "Error",
                            "alpha was not removed from the device because no copy of it could "
                            "be saved to the PC.",
                            MessageIcon::Error},
                           MissingTool}));
    QCOMPARE(m_program->form->PanelText(1), QString());
    QVERIFY(m_program->form->ProgressBar->isHidden());
    QCOMPARE(m_program->form->strgrdFileList->Row(), 1);
}

void TestModuleTransfer::loadsTheChosenFile() {
    QVERIFY(QDir().mkdir("my modules"));
    m_program->folder.WriteFile("my modules/Field Notes.cod", QByteArray(3000, 'c'));
    const QString path = m_program->folder.FilePath("my modules/Field Notes.cod");
    m_program->dialogs.QueueFile(path);
    QString statusWhileShown;
    m_program->dialogs.whileShown = [&] { statusWhileShown = m_program->form->PanelText(1); };
    m_program->form->btLoadToDevice->click();

    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"file", QString(), "*.cod and *.jar files |*.cod; *.jar"}}));
    QCOMPARE(statusWhileShown, QStringLiteral("Loading File To Device..."));
    QCOMPARE(ToolCommandLine, QStringLiteral("javaloader.exe -u -w dir"));
    QCOMPARE(m_program->ReceivedSinceStart(),
             (QList<QStringList>{{"-u", "-w", "load", path}, {"-u", "-w", "dir"}}));
    QCOMPARE(
        m_program->form->statusTexts,
        (QStringList{"Loading File To Device...", "Retrieving Files...", QString(), QString()}));
    const StringGrid* grid = m_program->form->strgrdFileList;
    bool listed = false;
    for (int row = 1; row < grid->RowCount(); ++row)
        listed = listed || grid->Cells(0, row) == QStringLiteral("Field_Notes");
    QVERIFY(listed);
}

void TestModuleTransfer::loadsNothingWhenTheDialogIsCancelled() {
    m_program->form->btLoadToDevice->click();
    QVERIFY(m_program->ReceivedSinceStart().isEmpty());
    QCOMPARE(m_program->form->statusTexts, (QStringList{"Loading File To Device...", QString()}));
}

void TestModuleTransfer::loadWithTheToolMissing() {
    m_program->RemoveTool();
    m_program->dialogs.QueueFile(m_program->folder.FilePath("a.cod"));
    m_program->form->btLoadToDevice->click();
    QCOMPARE(m_program->dialogs.MessageTexts(), (QStringList{MissingTool.text, MissingTool.text}));
    QCOMPARE(m_program->form->PanelText(1), QString());
}

QTEST_MAIN(TestModuleTransfer)
#include "tst_ModuleTransfer.moc"
