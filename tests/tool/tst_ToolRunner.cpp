#include "operations/ToolOperation.h"
#include "support/ErrorText.h"
#include "support/ExpectedTexts.h"
#include "support/RecordingDialogs.h"
#include "support/SimWorkingFolder.h"
#include "support/SystemErrorText.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>
#include <optional>

using namespace std::chrono_literals;

namespace {

QStringList g_log;

void CollectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log << message;
}

} // namespace

class TestToolRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void runsTheCommandLineTheToolReceives_data();
    void runsTheCommandLineTheToolReceives();
    void missingToolIsReportedAndNothingRuns_data();
    void missingToolIsReportedAndNothingRuns();
    void findsTheToolWhateverTheCaseOfItsName();
    void refusesCommandLinesLongerThan512();
    void passesTheExactCommandLineOnWindows_data();
    void passesTheExactCommandLineOnWindows();
    void returnsARunThatCouldNotStart_data();
    void returnsARunThatCouldNotStart();
    void reportsFileNotFoundForAProgramThatIsNowhere();
    void failureStatusReturnsLikeSuccess();

    void captureHoldsExactlyWhatTheToolPrinted();
    void captureIsEmptiedEvenWhenNothingIsWritten_data();
    void captureIsEmptiedEvenWhenNothingIsWritten();
    void uncreatableCaptureRaisesBeforeTheRun_data();
    void uncreatableCaptureRaisesBeforeTheRun();

    void stopsAToolThatDoesNotFinishInTime();
    void waitsOnWhenTheUserSaysNo();
    void goesOnWhenTheToolEndsWhileTheQuestionIsOpen();
    void logsRunsWithThePasswordMasked();

private:
    std::optional<SimWorkingFolder> m_folder;
    std::optional<FolderGate> m_gate;
    std::optional<RecordingDialogs> m_dialogs;
    std::optional<ToolRunner> m_runner;
};

void TestToolRunner::init() {
    m_folder.emplace();
    m_gate.emplace();
    m_dialogs.emplace();
    m_runner.emplace(*m_dialogs, *m_gate, 60s);
}

void TestToolRunner::cleanup() {
    m_runner.reset();
    m_dialogs.reset();
    m_gate.reset();
    m_folder.reset();
}

void TestToolRunner::runsTheCommandLineTheToolReceives_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("received");
    QTest::newRow("empty password")
        << ""
        << "settime"
        << "JavaLoader -u -w settime" << QStringList{"-u", "-w", "settime"};
    QTest::newRow("password") << "pw"
                              << "clearlog"
                              << "JavaLoader -u -wpw clearlog"
                              << QStringList{"-u", MaskedPassword, "clearlog"};
    QTest::newRow("leading blank of save")
        << "pw"
        << " save App"
        << "JavaLoader -u -wpw  save App" << QStringList{"-u", MaskedPassword, "save", "App"};
    QTest::newRow("password with blanks and quotes")
        << "my \"secret\" pass"
        << "settime"
        << "JavaLoader -u -w\"my \\\"secret\\\" pass\" settime"
        << QStringList{"-u", MaskedPassword, "settime"};
}

// The session records the full command line in place of the command it was handed.
void TestToolRunner::runsTheCommandLineTheToolReceives() {
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(QString, commandLine);
    QFETCH(QStringList, received);
    m_folder->InstallTool();
    // The simulated device refuses any other password: it arrived whole unless refused.
    m_folder->WriteState({{"password", password}});
    m_runner->Session().DevicePassword = password;
    const std::optional<ProcessRun> run = m_runner->RunCommand(command);
    QCOMPARE(m_runner->Session().ToolCommandLine, commandLine);
    QCOMPARE(m_folder->Received(), QList<QStringList>{received});
    QVERIFY(run && !run->standardError.contains("invalid password"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::missingToolIsReportedAndNothingRuns_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

void TestToolRunner::missingToolIsReportedAndNothingRuns() {
    QFETCH(bool, asFolder);
    if (asFolder)
        QVERIFY(QDir().mkdir(QStringLiteral("JavaLoader.exe")));
    m_runner->RunCommand(QStringLiteral("settime"));
    QCOMPARE(m_runner->Session().ToolCommandLine, QStringLiteral("settime"));
    QCOMPARE(m_dialogs->shown, (QList<RecordingDialogs::Shown>{
                                   {"message", "Error", MissingToolText, MessageIcon::None}}));
    QVERIFY(m_folder->Received().isEmpty());
}

void TestToolRunner::findsTheToolWhateverTheCaseOfItsName() {
    m_folder->InstallTool(QStringLiteral("JAVALOADER.EXE"));
    m_runner->RunJavaLoader(QStringLiteral("settime"));
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"));
    QCOMPARE(m_folder->Received(),
             (QList<QStringList>{{"-u", "-w", "settime"}, {"-u", "-w", "dir"}}));
    QVERIFY(m_folder->ReadFile(QStringLiteral("FileListing.tmp")).startsWith("Name"));
}

void TestToolRunner::refusesCommandLinesLongerThan512() {
    m_folder->InstallTool();
    const QString prefix = QStringLiteral("JavaLoader -u -w erase -f ");
    const QString name(512 - prefix.size(), u'm');
    m_runner->RunJavaLoader(QStringLiteral("erase -f ") + name);
    QCOMPARE(m_runner->Session().ToolCommandLine.size(), 512);
    QCOMPARE(m_folder->Received(), (QList<QStringList>{{"-u", "-w", "erase", "-f", name}}));

    const QString message =
        ResultOrError([&] { m_runner->RunJavaLoader(QStringLiteral("erase -f ") + name + u'x'); });
    QCOMPARE(message, QStringLiteral("The command line for JavaLoader.exe is 513 characters long; "
                                     "it may have at most 512. Nothing was run"));
    QCOMPARE(m_folder->Received().size(), 1);
}

void TestToolRunner::passesTheExactCommandLineOnWindows_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("received");
    QTest::newRow("no password") << ""
                                 << "settime"
                                 << "JavaLoader -u -w settime";
    QTest::newRow("save, two blanks") << "pw"
                                      << " save alpha"
                                      << "JavaLoader -u -w********  save alpha";
    QTest::newRow("password with blanks and quotes") << "a \"b\""
                                                     << "erase -f alpha"
                                                     << "JavaLoader -u -w******** erase -f alpha";
    QTest::newRow("load path with blanks") << ""
                                           << "load \"C:\\My Modules\\x.cod\""
                                           << "JavaLoader -u -w load \"C:\\My Modules\\x.cod\"";
}

// Windows hands a program one command line: the tool must get exactly the line that was built.
void TestToolRunner::passesTheExactCommandLineOnWindows() {
#ifndef Q_OS_WIN
    QSKIP("Only Windows hands a program one command line; elsewhere the arguments are checked");
#endif
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(QString, received);
    m_folder->InstallTool();
    m_folder->WriteState({{"password", password}});
    m_runner->Session().DevicePassword = password;
    m_runner->RunJavaLoader(command);
    QCOMPARE(m_folder->ReceivedCommandLines(), QStringList{received});
}

void TestToolRunner::returnsARunThatCouldNotStart_data() {
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<QString>("message");
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
#ifndef Q_OS_WIN
    // Windows has no permission to execute a file.
    QTest::newRow("not executable")
        << readWrite << ExpectedStartFailure(StartFailure::NotExecutable);
#endif
    QTest::newRow("not a program")
        << (readWrite | QFile::ExeOwner) << ExpectedStartFailure(StartFailure::NotAProgram);
}

// The run comes back for its operation to report, in its own words, like any failed run.
void TestToolRunner::returnsARunThatCouldNotStart() {
    QFETCH(QFile::Permissions, permissions);
    QFETCH(QString, message);
    m_folder->WriteFile(QStringLiteral("JavaLoader.exe"), QByteArray(64, '\x01'));
    QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"), permissions));
    const std::optional<ProcessRun> run = m_runner->RunJavaLoader(QStringLiteral("settime"));
    QVERIFY(run && run->ending == ProcessRun::Ending::NotStarted);
    QCOMPARE(ToolFailureText(*run), message);
    QCOMPARE(m_runner->Session().ToolCommandLine, QStringLiteral("JavaLoader -u -w settime"));
    QVERIFY(m_dialogs->shown.isEmpty());

    m_folder->WriteFile(QStringLiteral("EventLog.log"), "old");
    const ProcessRun captured = m_runner->RunJavaLoaderCaptured(
        JavaLoader::RunPrefix, QStringLiteral("eventlog"), QStringLiteral("EventLog.log"));
    QCOMPARE(ToolFailureText(captured), message);
    QCOMPARE(m_folder->ReadFile(QStringLiteral("EventLog.log")), QByteArray());
}

void TestToolRunner::reportsFileNotFoundForAProgramThatIsNowhere() {
    const ProcessRun run = m_runner->RunJavaLoaderCaptured(
        QStringLiteral("NoSuchProgramAnywhere -u"), QStringLiteral("settime"),
        QStringLiteral("FileListing.tmp"));
    QVERIFY(run.ending == ProcessRun::Ending::NotStarted);
    QCOMPARE(ToolFailureText(run), ExpectedStartFailure(StartFailure::NotFound));
}

void TestToolRunner::failureStatusReturnsLikeSuccess() {
    m_folder->InstallTool();
    m_folder->WriteFaults(QString(), {{"exitStatus", 3}, {"rawStdout", "partial\r\n"}});
    m_runner->RunJavaLoader(QStringLiteral("settime"));
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"));
    QCOMPARE(m_folder->Received().size(), 2);
    QCOMPARE(m_folder->ReadFile(QStringLiteral("FileListing.tmp")), QByteArray("partial\r\n"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::captureHoldsExactlyWhatTheToolPrinted() {
    m_folder->InstallTool();
    const QByteArray bytes("line one\rtwo\r\n\x01 \xc3\xa9 three");
    m_folder->WriteFaults(QString(), {{"rawStdout", QString::fromUtf8(bytes)}});
    m_folder->WriteFile(QStringLiteral("dvinfo.tmp"), QByteArray(4096, 'x'));
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("deviceinfo"),
                                    QStringLiteral("dvinfo.tmp"));
    QCOMPARE(m_folder->ReadFile(QStringLiteral("dvinfo.tmp")), bytes);
}

void TestToolRunner::captureIsEmptiedEvenWhenNothingIsWritten_data() {
    QTest::addColumn<bool>("toolInstalled");
    QTest::newRow("tool prints nothing") << true;
    QTest::newRow("tool cannot start") << false;
}

void TestToolRunner::captureIsEmptiedEvenWhenNothingIsWritten() {
    QFETCH(bool, toolInstalled);
    if (toolInstalled) {
        m_folder->InstallTool();
        m_folder->WriteFaults(QString(), {{"rawStdout", ""}});
    }
    m_folder->WriteFile(QStringLiteral("FileListing.tmp"), "left from an earlier run");
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"));
    QCOMPARE(m_folder->ReadFile(QStringLiteral("FileListing.tmp")), QByteArray());
    QCOMPARE(m_folder->Received().size(), toolInstalled ? 1 : 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::uncreatableCaptureRaisesBeforeTheRun_data() {
    QTest::addColumn<QString>("captureFile");
    QTest::addColumn<QString>("message");
#ifdef Q_OS_WIN
    const QString noFolder = "Path not found"; // as Wine, where the Windows suites run, words it
#else
    const QString noFolder = "No such file or directory";
#endif
    QTest::newRow("a folder of that name")
        << "busy.tmp"
        << "busy.tmp in the working folder is a folder, so Blumdrift cannot write a file of that "
           "name. JavaLoader.exe was not run.";
    QTest::newRow("in a missing folder")
        << "missing/dvinfo.tmp"
        << "missing/dvinfo.tmp cannot be created in the working folder: " + noFolder +
               ". JavaLoader.exe was not run.";
}

void TestToolRunner::uncreatableCaptureRaisesBeforeTheRun() {
    QFETCH(QString, captureFile);
    QFETCH(QString, message);
    m_folder->InstallTool();
    QVERIFY(QDir().mkdir(QStringLiteral("busy.tmp")));
    QCOMPARE(ResultOrError([&] {
                 m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix,
                                                 QStringLiteral("deviceinfo"), captureFile);
             }),
             message);
    QVERIFY(m_folder->Received().isEmpty());
}

void TestToolRunner::stopsAToolThatDoesNotFinishInTime() {
    m_folder->InstallTool();
    m_folder->WriteFaults("settime", {{"hangSeconds", 30}});
    ToolRunner runner(*m_dialogs, *m_gate, 300ms);
    // A slow start (under Wine, for instance) must not let the stop come before the tool has
    // recorded what it received: the question is answered only once it has.
    qsizetype expectedRuns = 1;
    m_dialogs->whileShown = [&] {
        for (int tries = 0; m_folder->Received().size() < expectedRuns && tries < 200; ++tries)
            QThread::msleep(50);
    };
    m_dialogs->QueueStopAnswer(true);
    const std::optional<ProcessRun> run = runner.RunJavaLoader(QStringLiteral("settime"));
    QVERIFY(run && run->ending == ProcessRun::Ending::TimedOut);
    QCOMPARE(ToolFailureText(*run), StoppedText);
    // A tool that the system has not ended within the bound after the kill is not called stopped.
    ProcessRun unended = *run;
    unended.stillRunning = true;
    QCOMPARE(ToolFailureText(unended),
             QStringLiteral("JavaLoader.exe did not finish in time and was told to stop, but it "
                            "has not ended yet: it may still change the device and the working "
                            "folder until the system ends it."));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].kind, QStringLiteral("stop"));
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Blumdrift"));
    QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("Stop it? Stopping it while it "
                                                             "changes the device can leave the "
                                                             "device half-changed.")));

    m_folder->WriteFaults("dir", {{"hangSeconds", 30}});
    expectedRuns = 2;
    m_dialogs->QueueStopAnswer(true);
    QCOMPARE(
        ToolFailureText(runner.RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                                     QStringLiteral("FileListing.tmp"))),
        StoppedText);

    m_dialogs->shown.clear();
    m_dialogs->whileShown = nullptr;
    m_runner->RunJavaLoader(QStringLiteral("clearlog"));
    QCOMPARE(m_folder->Received().size(), 3);
    QVERIFY(m_dialogs->shown.isEmpty());
}

// Answering No lets the tool go on; it is asked again at the next mark and may finish meanwhile.
void TestToolRunner::waitsOnWhenTheUserSaysNo() {
    m_folder->InstallTool();
    m_folder->WriteFaults("settime", {{"hangSeconds", 1.5}});
    ToolRunner runner(*m_dialogs, *m_gate, 400ms);
    const std::optional<ProcessRun> run = runner.RunJavaLoader(QStringLiteral("settime"));
    QVERIFY(run && run->Succeeded());
    QVERIFY(m_dialogs->shown.size() >= 2);
    for (const RecordingDialogs::Shown& shown : std::as_const(m_dialogs->shown))
        QCOMPARE(shown.kind, QStringLiteral("stop"));
    QCOMPARE(m_folder->Received().size(), 1);
}

// The question left open: the tool's end closes it, and the run is the tool's own, not stopped.
void TestToolRunner::goesOnWhenTheToolEndsWhileTheQuestionIsOpen() {
    m_folder->InstallTool();
    m_folder->WriteFaults("settime", {{"hangSeconds", 1}});
    ToolRunner runner(*m_dialogs, *m_gate, 300ms);
    m_dialogs->QueueStopAnswer(std::nullopt);
    const std::optional<ProcessRun> run = runner.RunJavaLoader(QStringLiteral("settime"));
    QVERIFY(run && run->Succeeded());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].kind, QStringLiteral("stop"));
    QCOMPARE(m_dialogs->busyChanges, (QList<bool>{true, false}));
}

void TestToolRunner::logsRunsWithThePasswordMasked() {
    m_folder->InstallTool();
    m_folder->WriteState({{"password", "right one"}});
    m_runner->Session().DevicePassword = QStringLiteral("wrong one");
    QLoggingCategory::setFilterRules(QStringLiteral("blumdrift.tool.info=true"));
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);
    m_runner->RunJavaLoader(QStringLiteral("settime"));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QString log = g_log.join(u'\n');
    QVERIFY2(log.startsWith(QStringLiteral("JavaLoader -u -w******** settime -- exited with "
                                           "status 1 after")),
             qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("standard error:")), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("wrong one")));
}

QTEST_GUILESS_MAIN(TestToolRunner)
#include "tst_ToolRunner.moc"
