// The everyday operations on the recording window.
#include "base/ProgramFiles.h"
#include "operations/EverydayOperations.h"

#include "support/ExpectedTexts.h"
#include "support/SystemErrorText.h"
#include "support/WindowlessTest.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

using Operation = void (*)(const OperationContext&);

// Picks the operation a data row names: "screenshot" gives TakeScreenshot, and any other name
// gives RetrieveEventLog.
Operation Named(const QString& name) {
    return name == QStringLiteral("screenshot") ? TakeScreenshot : RetrieveEventLog;
}

} // namespace

class TestEverydayOperations : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void setsTheDeviceTime();
    void takesAScreenshotAndOpensIt();
    void neverShowsAnOldScreenshot_data();
    void neverShowsAnOldScreenshot();
    void showsNoResultOfAFailedRun_data();
    void showsNoResultOfAFailedRun();
    void takesNoScreenshotWhileTheOldOneStays();
    void retrievesTheEventLogAndOpensIt();
    void reportsAnEventLogToolThatCannotStart();
    void clearsTheEventLogOnlyAfterYes_data();
    void clearsTheEventLogOnlyAfterYes();
    void choosesThePaintProgram_data();
    void choosesThePaintProgram();
};

void TestEverydayOperations::setsTheDeviceTime() {
    // A clock offset of -3725 seconds in the simulated device. Only a real settime brings it back
    // to 0, so this checks that the time was set, not just that the tool was called.
    m_program->folder.WriteState({{"clockOffsetSeconds", -3725}});
    SetDeviceTime(m_program->Context());
    QCOMPARE(m_program->folder.Received(), (QList<QStringList>{{"-u", "-w", "settime"}}));
    // The recorded command line names the tool JavaLoader and carries the same arguments the
    // simulated device received.
    QCOMPARE(m_program->runner.Session().ToolCommandLine,
             QStringLiteral("JavaLoader -u -w settime"));
    // Each operation shows its status text and then clears it, which is why statusTexts ends with
    // an empty QString.
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Setting BlackBerry Time...", QString()}));
    QCOMPARE(m_program->folder.State().value("clockOffsetSeconds").toInt(), 0);
}

void TestEverydayOperations::takesAScreenshotAndOpensIt() {
    TakeScreenshot(m_program->Context());
    QCOMPARE(m_program->folder.Received(),
             (QList<QStringList>{{"-u", "-w", "screenshot", "BBScreenShot.bmp"}}));
    // "BM" is the bitmap file signature. The picture is then opened in mspaint.exe by its relative
    // name.
    QVERIFY(m_program->folder.ReadFile("BBScreenShot.bmp").startsWith("BM"));
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"mspaint.exe", "BBScreenShot.bmp"}}));
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Taking a Screenshot...", QString()}));
    QVERIFY(m_program->dialogs.shown.isEmpty());
}

void TestEverydayOperations::neverShowsAnOldScreenshot_data() {
    QTest::addColumn<bool>("toolMissing");
    QTest::addColumn<QList<Shown>>("shown");
    // Both rows expect the same single message. When the tool is missing, the test body puts the
    // missing-tool message before it.
    const Shown notFound{"message", "File Not Found", "The screenshot image file cannot be found."};
    QTest::newRow("tool writes no picture") << false << QList<Shown>{notFound};
    QTest::newRow("tool missing") << true << QList<Shown>{notFound};
}

void TestEverydayOperations::neverShowsAnOldScreenshot() {
    QFETCH(bool, toolMissing);
    QFETCH(QList<Shown>, shown);
    // The noScreenshot fault makes the tool write no picture. The earlier picture planted below
    // must therefore be deleted before the run, or it would be shown as if it were new.
    m_program->folder.WriteFaults(QString(), {{"noScreenshot", true}});
    if (toolMissing)
        m_program->folder.RemoveTool();
    m_program->folder.WriteFile("BBScreenShot.bmp", "an earlier picture");
    TakeScreenshot(m_program->Context());
    // The check uses a relative name, so it relies on the current directory being the folder that
    // WriteFile wrote into.
    QVERIFY(!QFile::exists("BBScreenShot.bmp"));
    if (toolMissing)
        shown.prepend(MissingToolMessage(m_program->gate.Path()));
    QCOMPARE(m_program->dialogs.shown, shown);
    QVERIFY(m_program->shell.launched.isEmpty());
    // statusText holds only the final text, which is empty after the run.
    QCOMPARE(m_program->window.statusText, QString());
}

void TestEverydayOperations::showsNoResultOfAFailedRun_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("message");
    // The three rows are a failure status after the picture was written, exit status 1 with output
    // cut short, and a crash. Each message states what was not done and then how the tool failed.
    // Standard error text is quoted where there is some; otherwise the status is given.
    QTest::newRow("screenshot written, then a failure status")
        << "screenshot"
        << QJsonObject{{"command", "screenshot"},
                       {"exitStatus", 1},
                       {"standardError", "Error: device busy\n"}}
        << "No screenshot was taken. JavaLoader.exe failed: Error: device busy";
    QTest::newRow("event log cut short")
        << "event log"
        << QJsonObject{{"command", "eventlog"}, {"exitStatus", 1}, {"rawStdout", "2026-01-01 0"}}
        << "The event log was not retrieved. JavaLoader.exe failed with status 1.";
    QTest::newRow("event log tool crashed")
        << "event log" << QJsonObject{{"command", "eventlog"}, {"crash", true}}
        << "The event log was not retrieved. JavaLoader.exe stopped unexpectedly.";
}

void TestEverydayOperations::showsNoResultOfAFailedRun() {
    QFETCH(QString, operation);
    QFETCH(QJsonObject, faults);
    QFETCH(QString, message);
    m_program->folder.WriteFaults(QString(), faults);
    Named(operation)(m_program->Context());
    // Exactly one error dialog is expected, no viewer is launched and the status bar ends cleared.
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error", message, MessageIcon::Error}}));
    QVERIFY(m_program->shell.launched.isEmpty());
    QCOMPARE(m_program->window.statusText, QString());
}

// An old picture that stays could be taken for the new one, so the tool is not even run.
void TestEverydayOperations::takesNoScreenshotWhileTheOldOneStays() {
    // Deleting "probe" tests whether this user can remove files from a read-only folder. The
    // screenshot runs only when that removal fails, because otherwise the old picture would be
    // deletable and the test would prove nothing.
    m_program->folder.WriteFile("BBScreenShot.bmp", "an earlier picture");
    m_program->folder.WriteFile("probe", "");
    const QFile::Permissions writable = QFile::permissions(m_program->folder.Path());
    // With owner read and execute only, files can be read but entries cannot be created or
    // removed, where the system enforces it.
    QVERIFY(QFile::setPermissions(m_program->folder.Path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool undeletable = !QFile::remove("probe");
    if (undeletable)
        TakeScreenshot(m_program->Context());
    // Permissions are restored before the skip and before the checks below, so neither leaves the
    // folder unwritable.
    QVERIFY(QFile::setPermissions(m_program->folder.Path(), writable));
    if (!undeletable)
        QSKIP("this user may delete files in a read-only folder");

    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"message", "Error",
                            "The old screenshot BBScreenShot.bmp cannot be deleted: Permission "
                            "denied. No screenshot was taken.",
                            MessageIcon::Error}}));
    // The tool received nothing, because the refusal comes before any run.
    QVERIFY(m_program->folder.Received().isEmpty());
    QVERIFY(m_program->shell.launched.isEmpty());
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Taking a Screenshot...", QString()}));
}

// The log holds what the device did, the start-up's query among it.
void TestEverydayOperations::retrievesTheEventLogAndOpensIt() {
    QVERIFY(m_program->Start());
    // A stale log of 10000 'x' bytes. The retrieved log must contain no "xxx", so the file is
    // replaced rather than appended to.
    m_program->folder.WriteFile(EventLogFile, QByteArray(10000, 'x'));
    RetrieveEventLog(m_program->Context());
    QCOMPARE(m_program->runner.Session().ToolCommandLine,
             QStringLiteral("JavaLoader -u -w eventlog"));
    QCOMPARE(m_program->folder.Received(),
             (QList<QStringList>{{"-u", "-w", "deviceinfo"}, {"-u", "-w", "eventlog"}}));
    const QByteArray log = m_program->folder.ReadFile(EventLogFile);
    QVERIFY2(log.contains("Device information read") && !log.contains("xxx"), log.constData());
    QCOMPARE(m_program->shell.launched, (QList<QStringList>{{"notepad.exe", "EventLog.log"}}));
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Retrieving Event Log...", QString()}));
}

// A tool that cannot be started is a failed run like any other: no editor opens on the empty log.
void TestEverydayOperations::reportsAnEventLogToolThatCannotStart() {
    // 64 bytes of 0x01 with execute permission give a JavaLoader.exe that exists but cannot start
    // as a program, the NotAProgram case.
    m_program->folder.WriteFile(QStringLiteral("JavaLoader.exe"), QByteArray(64, '\x01'));
    QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_program->folder.WriteFile(EventLogFile, "old log");
    RetrieveEventLog(m_program->Context());
    // The old log is emptied even though the run failed, and no editor is launched on it.
    QCOMPARE(m_program->folder.ReadFile(EventLogFile), QByteArray());
    QCOMPARE(m_program->dialogs.shown.size(), 1);
    QCOMPARE(m_program->dialogs.shown[0].text,
             "The event log was not retrieved. " + ExpectedStartFailure(StartFailure::NotAProgram));
    QCOMPARE(m_program->dialogs.shown[0].icon, MessageIcon::Error);
    QVERIFY(m_program->shell.launched.isEmpty());
    QCOMPARE(m_program->window.statusTexts, (QStringList{"Retrieving Event Log...", QString()}));
}

void TestEverydayOperations::clearsTheEventLogOnlyAfterYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<QStringList>>("received");
    QTest::addColumn<QStringList>("statusTexts");
    QTest::newRow("yes") << true << QList<QStringList>{{"-u", "-w", "clearlog"}}
                         << QStringList{"Clearing Event Log...", QString()};
    // After "no", the tool receives nothing and the status bar is never set, so both lists are
    // empty.
    QTest::newRow("no") << false << QList<QStringList>{} << QStringList{};
}

void TestEverydayOperations::clearsTheEventLogOnlyAfterYes() {
    QFETCH(bool, yes);
    QFETCH(QList<QStringList>, received);
    QFETCH(QStringList, statusTexts);
    m_program->dialogs.QueueYesNo(yes);
    ClearEventLog(m_program->Context());
    // The question is shown in both rows, whatever the answer.
    QCOMPARE(m_program->dialogs.shown,
             (QList<Shown>{{"yesno", "Confirm", "Are you sure you want to Clear the Event Log"}}));
    QCOMPARE(m_program->folder.Received(), received);
    QCOMPARE(m_program->window.statusTexts, statusTexts);
}

void TestEverydayOperations::choosesThePaintProgram_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("program");
    // The bare name is returned unless only the older winnt path exists, in which case that full
    // path is returned.
    const QString system = "C:\\windows\\system32\\mspaint.exe";
    const QString older = "C:\\winnt\\system32\\mspaint.exe";
    QTest::newRow("system folder") << QStringList{system} << "mspaint.exe";
    QTest::newRow("both") << QStringList{system, older} << "mspaint.exe";
    QTest::newRow("older system folder only") << QStringList{older} << older;
    QTest::newRow("neither") << QStringList{} << "mspaint.exe";
}

void TestEverydayOperations::choosesThePaintProgram() {
    QFETCH(QStringList, existing);
    QFETCH(QString, program);
    // The lambda answers PaintProgram's existence test from the row's list, so no real file is
    // consulted.
    QCOMPARE(PaintProgram([&](const QString& path) { return existing.contains(path); }), program);
}

QTEST_GUILESS_MAIN(TestEverydayOperations)
#include "tst_EverydayOperations.moc"
