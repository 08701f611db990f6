// The operations against a device tool that misbehaves, on the recording window and under the
// window's error report: every case ends in the documented behaviour or a clear message, never a
// crash, and the next operation works.
#include "base/ProgramFiles.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "sim/Module.h"
#include "support/ExpectedTexts.h"
#include "support/WindowlessTest.h"
#include "ui/ExceptionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTest>

using namespace std::chrono_literals;
using Shown = RecordingDialogs::Shown;

namespace {

// How the report ends of a listed size that is no number, whatever the size was.
const QString NoNumberSuffix = QStringLiteral(" is not a valid floating point value.");

} // namespace

class TestHostileTool : public WindowlessTest {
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

private:
    // The names in the grid's module rows, top to bottom.
    QStringList ListedNames() const;
    // Every row of the grid, heading included, as its cells.
    QList<QStringList> GridCells() const;
    // Runs the listing as the window runs a click's handler, an error ending in the report.
    void ClickRetrieveFiles();
};

QStringList TestHostileTool::ListedNames() const {
    QStringList names;
    for (int row = 1; row < m_program->window.GridRowCount(); ++row)
        names << m_program->window.GridCell(0, row);
    return names;
}

QList<QStringList> TestHostileTool::GridCells() const {
    QList<QStringList> rows;
    for (int row = 0; row < m_program->window.GridRowCount(); ++row)
        rows << m_program->window.GridRowCells(row);
    return rows;
}

void TestHostileTool::ClickRetrieveFiles() {
    RunGuarded(m_program->dialogs, [this] { RetrieveFileListing(m_program->Context()); });
}

void TestHostileTool::survivesAStrangeListing_data() {
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QStringList>("names"); // the grid's names, when the listing completes
    QTest::addColumn<QString>("message");   // the box's text, when a failed run abandons it
    QTest::addColumn<bool>("noNumber");     // it is abandoned at a size that is no number
    QTest::newRow("crash") << QJsonObject{{"crash", true}} << QStringList{}
                           << ListNotUpdated + " JavaLoader.exe stopped unexpectedly." << false;
    QTest::newRow("failure status")
        << QJsonObject{{"exitStatus", 7}, {"rawStdout", "a 1 2048 \r\n"}} << QStringList{}
        << ListNotUpdated + " JavaLoader.exe failed with status 7." << false;
    QTest::newRow("binary bytes") << QJsonObject{{"garbageBytes", 65536}} << QStringList{}
                                  << QString() << true;
    QTest::newRow("CR only") << QJsonObject{{"rawStdout", "Name\rb 1 2 \ra 1 2 \r"}}
                             << QStringList{} << QString() << false;
    QTest::newRow("no final line end") << QJsonObject{{"rawStdout", "b 1 2048 \r\na 1 1024 "}}
                                       << QStringList{"a", "b"} << QString() << false;
    QTest::newRow("100 KB line") << QJsonObject{{"rawStdout",
                                                 QString(100 * 1024, u'm') + " 1.0 2048 \r\n"}}
                                 << QStringList{QString(100 * 1024, u'm')} << QString() << false;
    QTest::newRow("50 MB") << QJsonObject{{"oversizedOutputBytes", 50 * 1000 * 1000}}
                           << QStringList{} << QString() << true;
}

void TestHostileTool::survivesAStrangeListing() {
    QFETCH(QJsonObject, faults);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    QFETCH(bool, noNumber);
    WindowlessProgram& program = *m_program;
    program.folder.WriteFaults("dir", faults);
    ClickRetrieveFiles();

    if (noNumber) {
        QCOMPARE(program.dialogs.shown.size(), 1);
        const Shown& report = program.dialogs.shown.first();
        QCOMPARE(report.caption, QStringLiteral("Blumdrift"));
        QCOMPARE(report.icon, MessageIcon::Error);
        QVERIFY2(report.text.endsWith(NoNumberSuffix), qPrintable(report.text));
    } else {
        const QList<Shown> told{{"message", "Error", message, MessageIcon::Error}};
        QCOMPARE(program.dialogs.shown, message.isEmpty() ? QList<Shown>() : told);
        QCOMPARE(program.window.statusText, QString());
    }
    if (noNumber || !message.isEmpty()) {
        QCOMPARE(GridCells(), (QList<QStringList>{{"", "", ""}, {"", "", ""}}));
    } else {
        QCOMPARE(ListedNames(), names);
        QVERIFY(!QFile::exists(ListingCaptureFile));
    }

    program.folder.WriteFaults(QString());
    RetrieveFileListing(program.Context());
    QCOMPARE(program.window.GridRowCount(),
             program.folder.State().value("modules").toArray().size() + 1);
}

// The size that is no number abandons the listing under the error report; the grid and the
// record file stay as the previous listing left them, the status for the window to clear.
void TestHostileTool::keepsThePreviousListingWhenALineIsBad() {
    WindowlessProgram& program = *m_program;
    program.folder.WriteFaults("dir", {{"rawStdout", "zeta 1.0 2048 \r\nAlpha 2.1 1536 \r\n"
                                                     "beta 0.9 123456 \r\n"}});
    RetrieveFileListing(program.Context());
    const QByteArray records = program.folder.ReadFile(RecordFile);
    program.window.statusTexts.clear();

    program.folder.WriteFaults(
        "dir", {{"rawStdout", "Name\r\nfine 1.0 2048 \r\nBrokenModule 1.0.0 12x4 \r\n"}});
    ClickRetrieveFiles();
    QCOMPARE(
        program.dialogs.shown,
        (QList<Shown>{{"message", "Blumdrift", "'12x4'" + NoNumberSuffix, MessageIcon::Error}}));
    QCOMPARE(program.window.GridRowCount(), 4);
    QCOMPARE(program.window.GridRowCells(1), (QStringList{"Alpha", "2.1", "2  KB"}));
    QCOMPARE(program.folder.ReadFile(RecordFile), records);
    QCOMPARE(program.window.statusTexts, QStringList{"Retrieving Files..."});

    program.folder.WriteFaults("dir", {{"rawStdout", "fine 1.0 2048 \r\n"}});
    RetrieveFileListing(program.Context());
    QCOMPARE(program.folder.ReadFile(RecordFile), QByteArray("fine;1.0;2  KB;\r\n"));
    QVERIFY(!QFile::exists(ListingCaptureFile));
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
    m_program->folder.WriteState({{"modules", modules}});
    RetrieveFileListing(m_program->Context());

    QCOMPARE(m_program->dialogs.shown, QList<Shown>());
    QStringList listed = ListedNames();
    names.sort(Qt::CaseInsensitive);
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, names);
}

// A run stopped at the wait mark is reported like any failed run: what a stopped read wrote is
// neither listed nor opened, and the next operation works.
void TestHostileTool::survivesAHungTool() {
    WindowlessProgram& program = m_program.emplace(1s);
    RetrieveFileListing(program.Context());
    const QList<QStringList> rows = GridCells();
    QVERIFY(rows.size() > 2);
    program.folder.WriteFaults(QString(), {{"hangSeconds", 60}});
    for (int run = 0; run < 3; ++run)
        program.dialogs.QueueStopAnswer(true);
    SetDeviceTime(program.Context());
    RetrieveFileListing(program.Context());
    RetrieveEventLog(program.Context());
    QCOMPARE(program.dialogs.MessageTexts(),
             (QStringList{"The device clock may not have been set. " + StoppedText,
                          ListNotUpdated + u' ' + StoppedText,
                          "The event log was not retrieved. " + StoppedText}));
    QCOMPARE(GridCells(), rows);
    QVERIFY(!QFile::exists(ListingCaptureFile));
    QVERIFY(program.shell.launched.isEmpty());
    QCOMPARE(program.window.statusText, QString());

    program.folder.WriteFaults(QString());
    SetDeviceTime(program.Context());
    RetrieveFileListing(program.Context());
    QCOMPARE(program.dialogs.MessageTexts().size(), 3);
    QCOMPARE(GridCells(), rows);
}

void TestHostileTool::keepsTheEventLogWhateverItHolds() {
    m_program->folder.WriteFaults("eventlog", {{"garbageBytes", 50 * 1000 * 1000}});
    RetrieveEventLog(m_program->Context());
    QCOMPARE(QFileInfo(EventLogFile).size(), 50 * 1000 * 1000);
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"notepad.exe", "EventLog.log"}}));
    QCOMPARE(m_program->dialogs.shown, QList<Shown>());
}

// Files the program must write are in the way (as root, permissions cannot stop it): the listing
// says why it stopped and the grid keeps what it showed.
void TestHostileTool::reportsAWorkingFolderThatCannotBeWritten() {
    WindowlessProgram& program = *m_program;
    QVERIFY(QDir().mkdir(ListingCaptureFile));
    ClickRetrieveFiles();
    QCOMPARE(program.dialogs.MessageTexts(),
             QStringList{"FileListing.tmp in the working folder is a folder, so Blumdrift cannot "
                         "write a file of that name. JavaLoader.exe was not run."});
    QCOMPARE(program.folder.Received(), QList<QStringList>());
    QVERIFY(QDir().rmdir(ListingCaptureFile));

    RetrieveFileListing(program.Context());
    const QList<QStringList> rows = GridCells();
    QVERIFY(QFile::remove(RecordFile));
    QVERIFY(QDir().mkdir(RecordFile));
    program.folder.WriteFaults("dir", {{"rawStdout", "z 1 2048 \r\n"}});
    ClickRetrieveFiles();
    const QString refused = "FLParsed.tmp in the working folder is a folder, so Blumdrift cannot "
                            "write a file of that name. " +
                            ListNotUpdated;
    QCOMPARE(program.dialogs.MessageTexts().last(), refused);
    QCOMPARE(GridCells(), rows);

    QVERIFY(QDir().rmdir(RecordFile));
    RetrieveFileListing(program.Context());
    QCOMPARE(program.folder.ReadFile(RecordFile), QByteArray("z;1;2  KB;\r\n"));
    QCOMPARE(program.dialogs.MessageTexts().size(), 2);
}

void TestHostileTool::passesALongPasswordWithBlanksAndQuotesWhole() {
    QString password = QStringLiteral("pass \"word\" ");
    password += QString(MaxEntryLength - password.size(), u'x');
    QCOMPARE(password.size(), 255);
    // The simulated device answers only its own password, so each run it carries out proves that
    // the password arrived whole; its log shows the password masked.
    WindowlessProgram& program = *m_program;
    program.folder.WriteState({{"password", password}});
    QVERIFY(program.Start(password));
    QCOMPARE(program.folder.Received(), (QList<QStringList>{{"-u", MaskedPassword, "deviceinfo"}}));
    SetDeviceTime(program.Context());
    QCOMPARE(program.folder.Received().mid(1),
             (QList<QStringList>{{"-u", MaskedPassword, "settime"}}));
    QCOMPARE(program.folder.State().value("clockOffsetSeconds").toInt(), 0);
    QVERIFY(!program.folder.ReadFile("JavaLoaderSim.log").contains("word"));
}

QTEST_GUILESS_MAIN(TestHostileTool)
#include "tst_HostileTool.moc"
