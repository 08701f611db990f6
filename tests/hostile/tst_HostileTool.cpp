// The program against a device tool that misbehaves: every case ends in the documented behaviour
// or a clear message, never a crash, and the next operation works.
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "sim/Module.h"
#include "support/ExpectedTexts.h"
#include "support/ProgramTest.h"
#include "ui/controls/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

using namespace std::chrono_literals;

namespace {} // namespace

class TestHostileTool : public ProgramTest {
    Q_OBJECT
private Q_SLOTS:
    void survivesAStrangeListing_data();
    void survivesAStrangeListing();
    void keepsThePreviousListingWhenALineIsBad();
    void listsNamesInTheUsersCodePage();
    void survivesAHungTool();
    void keepsTheEventLogWhateverItHolds();
    void reportsAWorkingFolderThatCannotBeWritten();
    void passesALongPasswordWithBlanksAndQuotesWhole();
};

void TestHostileTool::survivesAStrangeListing_data() {
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QStringList>("names"); // the grid's names, when the listing completes
    // The message, when it is abandoned: "?" for the size conversion error.
    QTest::addColumn<QString>("message");
    QTest::newRow("crash") << QJsonObject{{"crash", true}} << QStringList{}
                           << ListNotUpdated + " JavaLoader.exe stopped unexpectedly.";
    QTest::newRow("failure status")
        << QJsonObject{{"exitStatus", 7}, {"rawStdout", "a 1 2048 \r\n"}} << QStringList{}
        << ListNotUpdated + " JavaLoader.exe failed with status 7.";
    QTest::newRow("binary bytes") << QJsonObject{{"garbageBytes", 65536}} << QStringList{} << "?";
    QTest::newRow("CR only") << QJsonObject{{"rawStdout", "Name\rb 1 2 \ra 1 2 \r"}}
                             << QStringList{} << QString();
    QTest::newRow("no final line end") << QJsonObject{{"rawStdout", "b 1 2048 \r\na 1 1024 "}}
                                       << QStringList{"a", "b"} << QString();
    QTest::newRow("100 KB line") << QJsonObject{{"rawStdout",
                                                 QString(100 * 1024, u'm') + " 1.0 2048 \r\n"}}
                                 << QStringList{QString(100 * 1024, u'm')} << QString();
    QTest::newRow("50 MB") << QJsonObject{{"oversizedOutputBytes", 50 * 1000 * 1000}}
                           << QStringList{} << "?";
}

// The tool writes its names in the user's code page, as a console program does: every name that
// code page can hold comes back whole.
void TestHostileTool::listsNamesInTheUsersCodePage() {
    QStringList names;
    for (const QString& name : {QStringLiteral("caf\u00e9"), QStringLiteral("Gr\u00fc\u00dfe"),
                                QStringLiteral("\u65e5\u672c")}) {
        QStringEncoder encoder(QStringEncoder::System);
        const QByteArray bytes = encoder.encode(name);
        if (!encoder.hasError() && QString::fromLocal8Bit(bytes) == name)
            names << name;
    }
    QVERIFY(names.size() >= 2);
    QJsonArray modules;
    for (const QString& name : std::as_const(names))
        modules.append(ModuleToJson({name, QStringLiteral("1"), 2048, false}));
    ProgramFixture& program = *m_program;
    program.folder.WriteState({{"modules", modules}});
    program.form->btRetrieveFiles->click();

    QCOMPARE(program.dialogs.shown.size(), 0);
    QStringList listed;
    for (int row = 1; row < program.form->strgrdFileList->RowCount(); ++row)
        listed << program.form->strgrdFileList->Cells(0, row);
    names.sort(Qt::CaseInsensitive);
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, names);
}

void TestHostileTool::survivesAStrangeListing() {
    QFETCH(QJsonObject, faults);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    ProgramFixture& program = *m_program;
    program.folder.WriteFaults("dir", faults);
    const StringGrid* grid = program.form->strgrdFileList;
    const int rowsBefore = grid->RowCount();
    program.form->btRetrieveFiles->click();

    if (message.isEmpty()) {
        QCOMPARE(program.dialogs.shown.size(), 0);
        QStringList listed;
        for (int row = 1; row < grid->RowCount(); ++row)
            listed << grid->Cells(0, row);
        QCOMPARE(listed, names);
        QVERIFY(!QFile::exists(ListingCaptureFile));
    } else {
        QCOMPARE(program.dialogs.shown.size(), 1);
        const QString text = program.dialogs.shown[0].text;
        QVERIFY2(message == "?" ? text.endsWith(" is not a valid floating point value.")
                                : text == message,
                 qPrintable(text));
        QCOMPARE(grid->RowCount(), rowsBefore);
    }
    QCOMPARE(program.form->PanelText(1), QString());

    program.folder.WriteFaults(QString());
    program.form->btRetrieveFiles->click();
    QCOMPARE(grid->RowCount(), program.folder.State().value("modules").toArray().size() + 1);
}

// The size that is no number abandons the listing under the error report; the grid, the record
// file and the status bar stay as the previous listing left them.
void TestHostileTool::keepsThePreviousListingWhenALineIsBad() {
    ProgramFixture& program = *m_program;
    program.folder.WriteFaults("dir", {{"rawStdout", "zeta 1.0 2048 \r\nAlpha 2.1 1536 \r\n"
                                                     "beta 0.9 123456 \r\n"}});
    program.form->btRetrieveFiles->click();
    const QByteArray records = program.folder.ReadFile(RecordFile);
    program.form->statusTexts.clear();

    program.folder.WriteFaults(
        "dir", {{"rawStdout", "Name\r\nfine 1.0 2048 \r\nBrokenModule 1.0.0 12x4 \r\n"}});
    program.form->btRetrieveFiles->click();
    QCOMPARE(program.dialogs.shown,
             (QList<RecordingDialogs::Shown>{{"message", "Blumdrift",
                                              "'12x4' is not a valid floating point value.",
                                              MessageIcon::Error}}));
    QCOMPARE(program.form->strgrdFileList->RowCount(), 4);
    QCOMPARE(program.GridRow(1), (QStringList{"Alpha", "2.1", "2  KB"}));
    QCOMPARE(program.folder.ReadFile(RecordFile), records);
    QCOMPARE(program.form->statusTexts, QStringList{"Retrieving Files..."});
    QCOMPARE(program.form->PanelText(1), QString());

    program.folder.WriteFaults("dir", {{"rawStdout", "fine 1.0 2048 \r\n"}});
    program.form->btRetrieveFiles->click();
    QCOMPARE(program.folder.ReadFile(RecordFile), QByteArray("fine;1.0;2  KB;\r\n"));
    QVERIFY(!QFile::exists(ListingCaptureFile));
}

// A run stopped at the wait mark is reported like any failed run: what a stopped read wrote is
// neither listed nor opened, and the next operation works.
void TestHostileTool::survivesAHungTool() {
    ProgramFixture& program = Restart(QString(), 1s);
    const StringGrid* grid = program.form->strgrdFileList;
    program.form->btRetrieveFiles->click();
    const int rows = grid->RowCount();
    QVERIFY(rows > 1);
    program.folder.WriteFaults(QString(), {{"hangSeconds", 60}});
    for (int run = 0; run < 3; ++run)
        program.dialogs.QueueStopAnswer(true);
    program.form->btSetTime->click();
    program.form->btRetrieveFiles->click();
    program.form->btGetEventLog->click();
    QCOMPARE(program.dialogs.MessageTexts(),
             (QStringList{"The device clock may not have been set. " + StoppedText,
                          ListNotUpdated + u' ' + StoppedText,
                          "The event log was not retrieved. " + StoppedText}));
    QCOMPARE(grid->RowCount(), rows);
    QVERIFY(!QFile::exists(ListingCaptureFile));
    QVERIFY(program.shell.launched.isEmpty());
    QCOMPARE(program.form->PanelText(1), QString());

    program.folder.WriteFaults(QString());
    program.form->btSetTime->click();
    program.form->btRetrieveFiles->click();
    QCOMPARE(program.dialogs.MessageTexts().size(), 3);
    QCOMPARE(grid->RowCount(), rows);
}

void TestHostileTool::keepsTheEventLogWhateverItHolds() {
    ProgramFixture& program = *m_program;
    program.folder.WriteFaults("eventlog", {{"garbageBytes", 50 * 1000 * 1000}});
    program.form->btGetEventLog->click();
    QCOMPARE(QFileInfo(EventLogFile).size(), 50 * 1000 * 1000);
    QCOMPARE(program.shell.launched.size(), 1);
    QVERIFY(program.dialogs.shown.isEmpty());
}

// Files the program must write are in the way (as root, permissions cannot stop it): the
// operation says why it stopped and the grid keeps what it showed.
void TestHostileTool::reportsAWorkingFolderThatCannotBeWritten() {
    ProgramFixture& program = *m_program;
    QVERIFY(QDir().mkdir(ListingCaptureFile));
    program.form->btRetrieveFiles->click();
    QCOMPARE(program.dialogs.MessageTexts(),
             QStringList{"FileListing.tmp in the working folder is a folder, so Blumdrift cannot "
                         "write a file of that name. JavaLoader.exe was not run."});
    QCOMPARE(program.form->PanelText(1), QString());
    QVERIFY(QDir().rmdir(ListingCaptureFile));

    program.form->btRetrieveFiles->click();
    const int rows = program.form->strgrdFileList->RowCount();
    QVERIFY(QFile::remove(RecordFile));
    QVERIFY(QDir().mkdir(RecordFile));
    program.folder.WriteFaults("dir", {{"rawStdout", "z 1 2048 \r\n"}});
    program.form->btRetrieveFiles->click();
    const QString refused = "FLParsed.tmp in the working folder is a folder, so Blumdrift cannot "
                            "write a file of that name. " +
                            ListNotUpdated;
    QCOMPARE(program.dialogs.MessageTexts().last(), refused);
    QCOMPARE(program.form->strgrdFileList->RowCount(), rows);

    QVERIFY(QDir().rmdir(RecordFile));
    program.form->btRetrieveFiles->click();
    QCOMPARE(program.folder.ReadFile(RecordFile), QByteArray("z;1;2  KB;\r\n"));
}

void TestHostileTool::passesALongPasswordWithBlanksAndQuotesWhole() {
    QString password = QStringLiteral("pass \"word\" ");
    password += QString(MaxEntryLength - password.size(), u'x');
    QCOMPARE(password.size(), 255);
    // The simulated device answers only its own password, so each run it carries out proves that
    // the password arrived whole; its log shows the password masked.
    ProgramFixture& program = Restart(password);
    QCOMPARE(program.folder.Received().first(), (QStringList{"-u", MaskedPassword, "deviceinfo"}));
    program.form->btSetTime->click();
    QCOMPARE(program.ReceivedSinceStart(), (QList<QStringList>{{"-u", MaskedPassword, "settime"}}));
    QCOMPARE(program.folder.State().value("clockOffsetSeconds").toInt(), 0);
    QVERIFY(!program.folder.ReadFile("JavaLoaderSim.log").contains("word"));
}

QTEST_MAIN(TestHostileTool)
#include "tst_HostileTool.moc"
