/*
 * Tests the tool runner: how it builds, checks and passes the command line, and how it reports a
 * missing tool, an unreachable working folder or a tool that cannot start. Also covers how capture
 * files are emptied and filled, how it asks to stop a long run, and how it logs runs. Most tests
 * use the simulator installed in a fresh working folder through m_runner. Others use Scripted,
 * whose runs are scripted children recorded in m_record. init builds the folder, gate, dialogs and
 * runner in that order, and cleanup tears them down in reverse.
 */
#include "base/ProgramFiles.h"
#include "operations/ConfirmedOperations.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "operations/ToolOperation.h"
#include "process/ProgramLocator.h"
#include "process/ScriptedChild.h"
#include "startup/DeviceQuery.h"
#include "support/ErrorText.h"
#include "support/ExpectedTexts.h"
#include "support/RecordingDialogs.h"
#include "support/SimWorkingFolder.h"
#include "support/SystemErrorText.h"
#include "support/WindowlessProgram.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "ui/ExceptionGuard.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <optional>

#ifndef Q_OS_WIN
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

// Messages gathered by CollectLog while it is installed as the message handler.
// logsRunsWithThePasswordMasked clears it before use.
QStringList g_log;

// Keeps only the text, dropping type and context, so the log can be matched as joined lines.
void CollectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log << message;
}

// What each operation leaves undone when its run is refused.
const QString ClockNotSet = QStringLiteral("The device clock was not set.");
const QString NotRemoved = QStringLiteral("alpha was not removed from the device.");
const QString NotQueried = QStringLiteral("The device was not queried, so the program will close.");

#ifdef Q_OS_WIN
const QString NoFolderText = QStringLiteral("Path not found"); // as Wine, where the Windows
                                                               // suites run, words it
#else
const QString NoFolderText = QStringLiteral("No such file or directory");
#endif

using Operation = std::function<void(WindowlessProgram&)>;

// Adapts an operation that takes only the context into an Operation, so data rows can hold plain
// operations and ones that need setup alike.
Operation On(void (*operation)(const OperationContext&)) {
    return [operation](WindowlessProgram& program) { operation(program.Context()); };
}

// The question at the mark after so many minutes.
QString StopQuestion(int minutes) {
    // The caller supplies the minutes; the scripted tests expect 10, 20 and 30 at successive
    // marks.
    return QStringLiteral("JavaLoader.exe has been running for %1 minutes. Stop it? Stopping it "
                          "while it changes the device can leave the device half-changed.")
        .arg(minutes);
}

// Fields not given keep Shown's defaults: no icon, normal echo, and the active window as owner.
RecordingDialogs::Shown AskedToStop(int minutes) {
    return {QStringLiteral("stop"), QStringLiteral("Blumdrift"), StopQuestion(minutes)};
}

// What stands in the folder for the tool where a scripted child runs in its place.
const QByteArray StandIn("stands in for the tool");

// The refusal shared by every unreachable-folder case; its last sentence is what the operation
// leaves undone.
QString CannotReach(const QString& folder, const QString& reason, const QString& notDone) {
    return QStringLiteral("The working folder %1 cannot be reached: %2. JavaLoader.exe was not "
                          "run. %3")
        .arg(folder, reason, notDone);
}

#ifndef Q_OS_WIN
// What the action gives when an ordinary user, whom permissions bind, runs it: run as root (as on
// CI), it runs in a child process that gives root up and hands the text back through a pipe.
QString AsOrdinaryUser(const std::function<QString()>& action) {
    // Without root, permissions already bind this process, so the action runs in place.
    if (geteuid() != 0)
        return action();
    // The parent reads from ends[0]; the child writes to ends[1].
    int ends[2];
    if (pipe(ends) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    // The child closes the end it does not use.
    if (child == 0) {
        close(ends[0]);
        constexpr uid_t Nobody = 65534;
        // Groups are dropped before the group id, and the group id before the user id, because
        // after setuid the others could no longer be changed. Any failure keeps root and reports
        // that instead of running the action.
        const bool dropped =
            setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
        const QByteArray said = dropped ? action().toUtf8() : QByteArray("root kept");
        // The child's exit status tells whether the whole text was written. _exit skips the exit
        // handlers copied from the parent.
        const bool written = write(ends[1], said.constData(), size_t(said.size())) == said.size();
        _exit(written ? 0 : 1);
    }
    // The parent closes its write end so read sees end of file once the child exits.
    close(ends[1]);
    QByteArray said;
    char buffer[1024];
    // Reads until end of file or an error, gathering everything the child wrote.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    close(ends[0]);
    // The child is reaped before its text is returned.
    waitpid(child, nullptr, 0);
    return QString::fromUtf8(said);
}
#endif

} // namespace

// Lets Operation values be stored in test data columns.
Q_DECLARE_METATYPE(Operation)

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
    void refusalSaysWhatTheOperationLeavesUndone_data();
    void refusalSaysWhatTheOperationLeavesUndone();
    void unreachableFolderIsNoMissingTool_data();
    void unreachableFolderIsNoMissingTool();
    void shutFolderIsNoMissingTool();
    void locatorSaysTheWorkingFolderCannotBeReached();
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
    // A runner with the program's wait limit whose runs are scripted children, each the next of
    // m_scripts (one that exits with status 0 when none is left), the one running reached as
    // m_child and all recorded in m_record. Its marks come at once.
    ToolRunner& Scripted();

    std::optional<SimWorkingFolder> m_folder;
    std::optional<FolderGate> m_gate;
    std::optional<RecordingDialogs> m_dialogs;
    std::optional<ToolRunner> m_runner;
    std::optional<ToolRunner> m_scripted;
    QList<ChildScript> m_scripts;
    ChildRecord m_record;
    ScriptedChild* m_child = nullptr;
};

// The gate gets the current path, which the SimWorkingFolder has just made current. This runner's
// wait limit is 60 s.
void TestToolRunner::init() {
    m_folder.emplace();
    m_gate.emplace(QDir::currentPath());
    m_dialogs.emplace();
    m_runner.emplace(*m_dialogs, *m_gate, 60s);
}

// Members are destroyed in reverse of their making: the runners before the dialogs and gate they
// were given, and the folder last, so it is still current while the others go.
void TestToolRunner::cleanup() {
    m_scripted.reset();
    m_scripts.clear();
    m_record = {};
    m_child = nullptr;
    m_runner.reset();
    m_dialogs.reset();
    m_gate.reset();
    m_folder.reset();
}

ToolRunner& TestToolRunner::Scripted() {
    m_folder->WriteFile(QStringLiteral("JavaLoader.exe"), StandIn);
    const auto makeChild = [this] {
        // Each child the runner makes takes the next script, or one that exits with status 0 when
        // none is left. Every child records into the shared m_record, and m_child points at the
        // latest.
        auto child = std::make_unique<ScriptedChild>(
            m_scripts.isEmpty() ? ChildScript().Ends(ProcessRun::Ending::Exited, 0)
                                : m_scripts.takeFirst(),
            m_record);
        m_child = child.get();
        return child;
    };
    // Emplacing replaces any scripted runner made earlier in the same test.
    return m_scripted.emplace(*m_dialogs, *m_gate, ToolRunner::DefaultWaitLimit,
                              ProcessRunSetup{makeChild, 20ms, 1ms});
}

// Each row holds the password the simulator accepts, the command handed to the runner, the full
// line the session should record, and the arguments the simulator should log, with any password
// shown masked.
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
    // The command's leading blank makes two blanks after the password on the line, yet the
    // simulator receives no empty argument.
    QTest::newRow("leading blank of save")
        << "pw"
        << " save App"
        << "JavaLoader -u -wpw  save App" << QStringList{"-u", MaskedPassword, "save", "App"};
    // The password is wrapped in quotes with its inner quotes backslash-escaped, and still arrives
    // as one masked argument.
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
    // The undone text is empty here because this run is expected to succeed.
    const std::optional<ProcessRun> run = m_runner->RunCommand(command, {});
    QCOMPARE(m_runner->Session().ToolCommandLine, commandLine);
    QCOMPARE(m_folder->Received(), QList<QStringList>{received});
    // A password split or changed on the way would make the simulator complain on standard error.
    QVERIFY(run && !run->standardError.contains("invalid password"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::missingToolIsReportedAndNothingRuns_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

// Plain and captured runs alike: the box names the folder, nothing starts, the session keeps the
// command and no capture is made.
void TestToolRunner::missingToolIsReportedAndNothingRuns() {
    QFETCH(bool, asFolder);
    ToolRunner& runner = Scripted();
    QVERIFY(QFile::remove(QStringLiteral("JavaLoader.exe")));
    if (asFolder)
        QVERIFY(QDir().mkdir(QStringLiteral("JavaLoader.exe")));
    // Both kinds of run return no run at all, not a failed one.
    QCOMPARE(runner.RunCommand(QStringLiteral("settime"), ClockNotSet), std::nullopt);
    QCOMPARE(runner.RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                          ListingCaptureFile, ListNotUpdated),
             std::nullopt);
    // The session keeps the bare command, since no command line was built.
    QCOMPARE(runner.Session().ToolCommandLine, QStringLiteral("settime"));
    // The missing-tool box has no icon and names the gate's folder; each of the two runs shows it
    // once.
    const RecordingDialogs::Shown missing{"message", "Error", MissingToolBoxText(m_gate->Path()),
                                          MessageIcon::None};
    QCOMPARE(m_dialogs->shown, (QList<RecordingDialogs::Shown>{missing, missing}));
    // When the tool is missing, no capture file is created, no child is started, and the busy
    // cursor is never shown.
    QVERIFY(!m_gate->Exists(ListingCaptureFile));
    QVERIFY(m_record.events.isEmpty());
    QVERIFY(m_dialogs->busyChanges.isEmpty());
}

void TestToolRunner::findsTheToolWhateverTheCaseOfItsName() {
    // The tool installed under an upper-case name must still be found and run, both plainly and
    // captured.
    m_folder->InstallTool(QStringLiteral("JAVALOADER.EXE"));
    m_runner->RunCommand(QStringLiteral("settime"), ClockNotSet);
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"), ListNotUpdated);
    QCOMPARE(m_folder->Received(),
             (QList<QStringList>{{"-u", "-w", "settime"}, {"-u", "-w", "dir"}}));
    // The captured listing must hold what the simulator printed.
    QVERIFY(m_folder->ReadFile(QStringLiteral("FileListing.tmp")).startsWith("Name"));
}

// The refusal ends with what its operation leaves undone, and a refused capture is not made.
void TestToolRunner::refusesCommandLinesLongerThan512() {
    ToolRunner& runner = Scripted();
    // With an empty password the full line is this prefix plus the name. The prefix is 26
    // characters, so a 486-character name makes exactly 512.
    const QString prefix = QStringLiteral("JavaLoader -u -w erase -f ");
    const QString name(512 - prefix.size(), u'm');
    // Exactly 512 characters is allowed, and the run goes ahead.
    QVERIFY(runner.RunCommand(QStringLiteral("erase -f ") + name, NotRemoved));
    QCOMPARE(m_record.commandLine, prefix + name);

    // One more character makes 513, which is refused with an error that gives the length and ends
    // with the undone text.
    QCOMPARE(ResultOrError(
                 [&] { runner.RunCommand(QStringLiteral("erase -f ") + name + u'x', NotRemoved); }),
             QStringLiteral("The command line for JavaLoader.exe is 513 characters long; it may "
                            "have at most 512, so it was not run. ") +
                 NotRemoved);
    // The long password alone pushes the captured run's line past 512, so it is refused before any
    // capture file is made.
    runner.Session().DevicePassword = QString(600, u'p');
    QCOMPARE(ResultOrError([&] {
                 runner.RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                              ListingCaptureFile, ListNotUpdated);
             }),
             QStringLiteral("The command line for JavaLoader.exe is 624 characters long; it may "
                            "have at most 512, so it was not run. ") +
                 ListNotUpdated);
    QVERIFY(!m_gate->Exists(ListingCaptureFile));
    // Only the first run, at 512 characters, started a child.
    QCOMPARE(m_record.events, QStringList{"start"});
}

void TestToolRunner::refusalSaysWhatTheOperationLeavesUndone_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("notDone");
    QTest::newRow("set time") << On(SetDeviceTime) << ClockNotSet;
    QTest::newRow("screenshot") << On(TakeScreenshot) << "No screenshot was taken.";
    QTest::newRow("event log") << On(RetrieveEventLog) << "The event log was not retrieved.";
    // Clearing asks for confirmation first, so a Yes is queued for it to reach the tool.
    QTest::newRow("clear event log") << Operation([](WindowlessProgram& program) {
        program.dialogs.QueueYesNo(true);
        ClearEventLog(program.Context());
    }) << "The event log was not cleared.";
    QTest::newRow("listing") << On(RetrieveFileListing) << ListNotUpdated;
    QTest::newRow("wipe applications") << Operation([](WindowlessProgram& program) {
        // The confirmation word is queued as the typed answer so the confirmed operation goes on
        // to run the tool.
        program.dialogs.QueueText(WipeApplications.confirmationWord);
        RunConfirmedOperation(program.Context(), WipeApplications);
    }) << "The applications were not wiped from the device.";
    QTest::newRow("device query") << Operation([](WindowlessProgram& program) {
        QueryDevice(program.window, program.runner, program.dialogs, program.gate);
    }) << NotQueried;
}

// A password as long as the entry field takes, with blanks and quotes to escape, makes every
// command line too long.
void TestToolRunner::refusalSaysWhatTheOperationLeavesUndone() {
    QFETCH(Operation, operation);
    QFETCH(QString, notDone);
    WindowlessProgram program;
    // Escaping turns the 255 quotes into 510 characters. With the enclosing quotes and the prefix,
    // every line then exceeds 512.
    program.runner.Session().DevicePassword = QString(255, u'"');
    // Whatever the operation does with the refusal, exactly one message must be shown.
    RunGuarded(program.dialogs, [&] { operation(program); });
    const QStringList texts = program.dialogs.MessageTexts();
    QCOMPARE(texts.size(), 1);
    static const QRegularExpression refusal(QStringLiteral(
        "^The command line for JavaLoader\\.exe is \\d+ characters long; it may have at most "
        "512, so it was not run\\. (.*)$"));
    const QRegularExpressionMatch match = refusal.match(texts[0]);
    QVERIFY2(match.hasMatch(), qPrintable(texts[0]));
    QCOMPARE(match.captured(1), notDone);
    // Nothing reached the simulator, and none of the capture files was created.
    QVERIFY(program.folder.Received().isEmpty());
    for (const QString& capture : {DeviceInfoCaptureFile, ListingCaptureFile, EventLogFile})
        QVERIFY2(!program.gate.Exists(capture), qPrintable(capture));
}

void TestToolRunner::unreachableFolderIsNoMissingTool_data() {
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("notDone");
    // Rows with false rename the folder away so it can be renamed back; the last row deletes it.
    QTest::newRow("renamed away: set time") << false << On(SetDeviceTime) << ClockNotSet;
    QTest::newRow("renamed away: listing") << false << On(RetrieveFileListing) << ListNotUpdated;
    QTest::newRow("renamed away: event log")
        << false << On(RetrieveEventLog) << "The event log was not retrieved.";
    QTest::newRow("renamed away: device query")
        << false << Operation([](WindowlessProgram& program) {
               QueryDevice(program.window, program.runner, program.dialogs, program.gate);
           })
        << NotQueried;
    QTest::newRow("deleted: set time") << true << On(SetDeviceTime) << ClockNotSet;
}

// The folder is gone from its path while the program runs (a stick pulled, the folder moved or
// deleted): the user is told to look at the folder, not for the tool, and nothing runs.
void TestToolRunner::unreachableFolderIsNoMissingTool() {
#ifdef Q_OS_WIN
    QSKIP("Windows lets no process's current folder be renamed or deleted");
#endif
    QFETCH(bool, deleted);
    QFETCH(Operation, operation);
    QFETCH(QString, notDone);
    // The program's own folder becomes current, in place of m_folder's, for this test.
    WindowlessProgram program;
    const QString folder = program.gate.Path();
    const QString moved = folder + QStringLiteral(" moved");
    // Moving or deleting the folder while it is current leaves the process in a folder that is no
    // longer at its path.
    QVERIFY(deleted ? QDir(folder).removeRecursively() : QDir().rename(folder, moved));

    RunGuarded(program.dialogs, [&] { operation(program); });

    QCOMPARE(program.dialogs.MessageTexts(),
             QStringList{CannotReach(folder, NoFolderText, notDone)});
    // The simulator's log must not appear in the moved folder, which shows the tool never ran
    // there. Renaming it back lets the fixture remove the folder.
    if (!deleted) {
        QVERIFY(!QFile::exists(moved + u'/' + WorkingFolder::ReceivedLogName));
        QVERIFY(QDir().rename(moved, folder));
    }
}

// Only a user whom permissions bind meets a folder shut to them.
void TestToolRunner::shutFolderIsNoMissingTool() {
#ifdef Q_OS_WIN
    QSKIP("A folder is shut on Windows by access lists, which Wine does not keep");
#else
    m_folder->InstallTool();
    const QString folder = m_gate->Path();
    // Runs the runner's look for the tool and gives present, missing, or the raised error's text,
    // as a string the child can hand back.
    const auto lookUp = [&] {
        return ResultOrError([&] {
            return m_runner->ToolIsPresent(ClockNotSet) ? QStringLiteral("present")
                                                        : QStringLiteral("missing");
        });
    };
    // The owner may do anything, and others may read and enter, so an ordinary user can reach the
    // tool.
    const QFile::Permissions open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder, open));
    // If the ordinary user cannot find the tool even in the open folder, shutting the folder would
    // prove nothing.
    if (AsOrdinaryUser(lookUp) != QStringLiteral("present"))
        QSKIP("An ordinary user cannot reach the temporary folder");
    // Empty permissions shut the folder to every user whom permissions bind. It is opened again
    // straight after so cleanup can remove it.
    QVERIFY(QFile::setPermissions(folder, {}));
    const QString shut = AsOrdinaryUser(lookUp);
    QVERIFY(QFile::setPermissions(folder, open));
    QCOMPARE(shut, CannotReach(folder, QStringLiteral("Permission denied"), ClockNotSet));
#endif
}

// Should the folder go between the runner's look and the start, the start says so too.
void TestToolRunner::locatorSaysTheWorkingFolderCannotBeReached() {
    const QString gone = m_folder->FilePath(QStringLiteral("gone"));
    // LocateProgram is asked about a folder that was never made; its error carries no undone
    // sentence of its own.
    QCOMPARE(ResultOrError([&] { return LocateProgram(QStringLiteral("JavaLoader"), gone); }),
             QStringLiteral("The working folder %1 cannot be reached: %2. JavaLoader.exe was not "
                            "run.")
                 .arg(gone, NoFolderText));
    // In the existing folder, which holds no tool here, it gives an empty text rather than
    // raising.
    QCOMPARE(LocateProgram(QStringLiteral("JavaLoader"), m_folder->Path()), QString());
}

void TestToolRunner::passesTheExactCommandLineOnWindows_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("received");
    // A nonempty password shows as eight asterisks whatever its length; an empty one leaves -w
    // alone.
    QTest::newRow("no password") << ""
                                 << "settime"
                                 << "JavaLoader -u -w settime";
    // The leading blank of save stays as a second blank on the line.
    QTest::newRow("save, two blanks") << "pw"
                                      << " save alpha"
                                      << "JavaLoader -u -w********  save alpha";
    QTest::newRow("password with blanks and quotes") << "a \"b\""
                                                     << "erase -f alpha"
                                                     << "JavaLoader -u -w******** erase -f alpha";
    // A quoted path with blanks must reach the tool exactly as written.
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
    m_runner->RunCommand(command, {});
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
    // The 64 bytes of 0x01 are no program. The row's permissions decide whether the file is also
    // not executable.
    m_folder->WriteFile(QStringLiteral("JavaLoader.exe"), QByteArray(64, '\x01'));
    QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"), permissions));
    const std::optional<ProcessRun> run =
        m_runner->RunCommand(QStringLiteral("settime"), ClockNotSet);
    // The runner returns a run that never started instead of raising or showing a box, and leaves
    // the wording to ToolFailureText.
    QVERIFY(run && run->ending == ProcessRun::Ending::NotStarted);
    QCOMPARE(ToolFailureText(*run), message);
    // The command line was built, so the session records it.
    QCOMPARE(m_runner->Session().ToolCommandLine, QStringLiteral("JavaLoader -u -w settime"));
    QVERIFY(m_dialogs->shown.isEmpty());

    // A stale event log is written first to show that the captured run empties it even when the
    // tool cannot start.
    m_folder->WriteFile(QStringLiteral("EventLog.log"), "old");
    const std::optional<ProcessRun> captured = m_runner->RunJavaLoaderCaptured(
        JavaLoader::RunPrefix, QStringLiteral("eventlog"), QStringLiteral("EventLog.log"), {});
    QVERIFY(captured);
    QCOMPARE(ToolFailureText(*captured), message);
    QCOMPARE(m_folder->ReadFile(QStringLiteral("EventLog.log")), QByteArray());
}

// The tool lies in the folder; the command line names a program that lies nowhere.
void TestToolRunner::reportsFileNotFoundForAProgramThatIsNowhere() {
    m_folder->InstallTool();
    // The prefix names a program found nowhere, so the start fails as not found even though the
    // tool lies in the folder.
    const std::optional<ProcessRun> run = m_runner->RunJavaLoaderCaptured(
        QStringLiteral("NoSuchProgramAnywhere -u"), QStringLiteral("settime"),
        QStringLiteral("FileListing.tmp"), ListNotUpdated);
    QVERIFY(run && run->ending == ProcessRun::Ending::NotStarted);
    QCOMPARE(ToolFailureText(*run), ExpectedStartFailure(StartFailure::NotFound));
    QVERIFY(m_folder->Received().isEmpty());
}

void TestToolRunner::failureStatusReturnsLikeSuccess() {
    m_folder->InstallTool();
    // With no command word, and none in the knobs, the faults apply to every run: exit status 3
    // after printing the raw text.
    m_folder->WriteFaults(QString(), {{"exitStatus", 3}, {"rawStdout", "partial\r\n"}});
    m_runner->RunCommand(QStringLiteral("settime"), ClockNotSet);
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"), ListNotUpdated);
    QCOMPARE(m_folder->Received().size(), 2);
    // Status 3 does not spoil the capture: the file holds exactly what was printed, and no box is
    // shown.
    QCOMPARE(m_folder->ReadFile(QStringLiteral("FileListing.tmp")), QByteArray("partial\r\n"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::captureHoldsExactlyWhatTheToolPrinted() {
    m_folder->InstallTool();
    // A bare CR, a CRLF, a control byte and a two-byte UTF-8 letter, none of which may change in
    // the capture.
    const QByteArray bytes("line one\rtwo\r\n\x01 \xc3\xa9 three");
    m_folder->WriteFaults(QString(), {{"rawStdout", QString::fromUtf8(bytes)}});
    // The capture file starts longer than the output, so any leftover bytes would show.
    m_folder->WriteFile(QStringLiteral("dvinfo.tmp"), QByteArray(4096, 'x'));
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("deviceinfo"),
                                    QStringLiteral("dvinfo.tmp"), {});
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
        // The simulator prints nothing at all.
        m_folder->WriteFaults(QString(), {{"rawStdout", ""}});
    } else {
        // The file is executable but is no program, so the run cannot start.
        m_folder->WriteFile(QStringLiteral("JavaLoader.exe"), QByteArray(64, '\x01'));
        QVERIFY(QFile::setPermissions(QStringLiteral("JavaLoader.exe"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The leftover text must be gone after the run in both rows.
    m_folder->WriteFile(QStringLiteral("FileListing.tmp"), "left from an earlier run");
    m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix, QStringLiteral("dir"),
                                    QStringLiteral("FileListing.tmp"), ListNotUpdated);
    QCOMPARE(m_folder->ReadFile(QStringLiteral("FileListing.tmp")), QByteArray());
    // Only the installed simulator logs an invocation.
    QCOMPARE(m_folder->Received().size(), toolInstalled ? 1 : 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestToolRunner::uncreatableCaptureRaisesBeforeTheRun_data() {
    QTest::addColumn<QString>("captureFile");
    QTest::addColumn<QString>("message");
    // Windows answers the look at the name itself with its error, where POSIX finds no such file
    // and fails to create it; the texts as Wine, where the Windows suites run, words them.
#ifdef Q_OS_WIN
    const QString noFolder = "in the working folder cannot be looked at: Path not found";
#else
    const QString noFolder = "cannot be created in the working folder: No such file or directory";
#endif
    // The directory made in the test stands where this row's capture file should go.
    QTest::newRow("a folder of that name")
        << "busy.tmp"
        << "busy.tmp in the working folder is a folder, so Blumdrift cannot write a file of that "
           "name. JavaLoader.exe was not run.";
    QTest::newRow("in a missing folder")
        << "missing/dvinfo.tmp"
        << "missing/dvinfo.tmp " + noFolder + ". JavaLoader.exe was not run.";
}

void TestToolRunner::uncreatableCaptureRaisesBeforeTheRun() {
    QFETCH(QString, captureFile);
    QFETCH(QString, message);
    m_folder->InstallTool();
    // The directory is made in every row, but only the first row names it as the capture file.
    QVERIFY(QDir().mkdir(QStringLiteral("busy.tmp")));
    QCOMPARE(ResultOrError([&] {
                 m_runner->RunJavaLoaderCaptured(JavaLoader::QueryPrefix,
                                                 QStringLiteral("deviceinfo"), captureFile, {});
             }),
             message);
    // The error is raised before the tool starts, so the simulator logs nothing.
    QVERIFY(m_folder->Received().isEmpty());
}

// The user is asked at the mark, the busy cursor showing, and a Yes stops the tool, a plain run or
// a capture; one the system does not end after the kill is said to be so. A tool that ends by
// itself is never asked about.
void TestToolRunner::stopsAToolThatDoesNotFinishInTime() {
    ToolRunner& runner = Scripted();
    // None of the three children ends before the first mark. One is a plain run, one outlives the
    // kill, and one is a capture that writes before it is stopped.
    m_scripts = {ChildScript(), ChildScript().OutlivesKill(), ChildScript().Writes({"Name"})};
    for (int i = 0; i < 3; ++i)
        m_dialogs->QueueStopAnswer(true);
    QList<QList<bool>> busyWhileAsked;
    // Snapshots the busy changes at each question, to show the busy cursor is on while the user is
    // asked.
    m_dialogs->whileShown = [&] { busyWhileAsked << m_dialogs->busyChanges; };

    const std::optional<ProcessRun> stopped =
        runner.RunCommand(QStringLiteral("settime"), ClockNotSet);
    // A Yes kills the child, and the run comes back stopped and no longer running.
    QVERIFY(stopped && stopped->ending == ProcessRun::Ending::Stopped && !stopped->stillRunning);
    QCOMPARE(ToolFailureText(*stopped), StoppedText);
    const std::optional<ProcessRun> unended =
        runner.RunCommand(QStringLiteral("settime"), ClockNotSet);
    // The child that outlives the kill comes back still running, with its own warning text.
    QVERIFY(unended && unended->stillRunning);
    QCOMPARE(ToolFailureText(*unended),
             QStringLiteral("JavaLoader.exe did not finish in time and was told to stop, but it "
                            "has not ended yet: it may still change the device and the working "
                            "folder until the system ends it."));
    const std::optional<ProcessRun> capture = runner.RunJavaLoaderCaptured(
        JavaLoader::QueryPrefix, QStringLiteral("dir"), ListingCaptureFile, ListNotUpdated);
    QVERIFY(capture);
    QCOMPARE(ToolFailureText(*capture), StoppedText);
    // Each of the three runs was asked once, at the first mark after 10 minutes.
    QCOMPARE(m_dialogs->shown, QList<RecordingDialogs::Shown>(3, AskedToStop(10)));
    // Each run turns the cursor on before asking and off after it ends, so the snapshots grow by
    // two between questions: one change, then three, then five.
    QCOMPARE(busyWhileAsked,
             (QList<QList<bool>>{{true}, {true, false, true}, {true, false, true, false, true}}));
    // Each run started one child and killed it once.
    QCOMPARE(m_record.events, (QStringList{"start", "kill", "start", "kill", "start", "kill"}));

    m_dialogs->shown.clear();
    // A run that ends by itself is never asked about. The record keeps the line and working folder
    // this child was given.
    QVERIFY(runner.RunCommand(QStringLiteral("clearlog"), {})->Succeeded());
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_record.commandLine, QStringLiteral("JavaLoader -u -w clearlog"));
    QCOMPARE(m_record.workingDirectory, m_gate->Path());
}

// Answering No lets the tool go on; it is asked again at the next mark, the minutes counted on,
// and may finish meanwhile.
void TestToolRunner::waitsOnWhenTheUserSaysNo() {
    ToolRunner& runner = Scripted();
    m_scripts = {ChildScript()};
    m_dialogs->whileShown = [&] {
        // No stop answers are queued, so every question is answered No. At the third question the
        // child is set to end, and the run then finishes on its own.
        if (m_dialogs->shown.size() == 3)
            m_child->EndSoon({ProcessRun::Ending::Exited, 0});
    };
    const std::optional<ProcessRun> run = runner.RunCommand(QStringLiteral("settime"), ClockNotSet);
    QVERIFY(run && run->Succeeded());
    QCOMPARE(m_dialogs->shown,
             (QList<RecordingDialogs::Shown>{AskedToStop(10), AskedToStop(20), AskedToStop(30)}));
    // The child was never killed, and the cursor went on and off once for the whole run.
    QCOMPARE(m_record.events, QStringList{"start"});
    QCOMPARE(m_dialogs->busyChanges, (QList<bool>{true, false}));
}

// The question left open: the tool's end closes it, and the run is the tool's own, not stopped.
void TestToolRunner::goesOnWhenTheToolEndsWhileTheQuestionIsOpen() {
    ToolRunner& runner = Scripted();
    m_scripts = {ChildScript()};
    // An answer with no value leaves the question open until the tool ends.
    m_dialogs->QueueStopAnswer(std::nullopt);
    // While the question is shown, the child is set to exit with status 3, which closes the
    // question.
    m_dialogs->whileShown = [&] { m_child->EndSoon({ProcessRun::Ending::Exited, 3}); };
    const std::optional<ProcessRun> run = runner.RunCommand(QStringLiteral("settime"), ClockNotSet);
    // The run keeps the child's own exit status and does not count as stopped.
    QVERIFY(run && run->ending == ProcessRun::Ending::Exited);
    QCOMPARE(run->exitCode, 3);
    QCOMPARE(m_dialogs->shown, QList<RecordingDialogs::Shown>{AskedToStop(10)});
    QCOMPARE(m_record.events, QStringList{"start"});
    QCOMPARE(m_dialogs->busyChanges, (QList<bool>{true, false}));
}

// Each run is one line, with a second for what the tool said; the password is masked in both.
void TestToolRunner::logsRunsWithThePasswordMasked() {
    ToolRunner& runner = Scripted();
    // The first run exits with status 1 after printing an error that contains the password. The
    // second fails to start with error 8.
    m_scripts = {ChildScript()
                     .WritesError({"Error: wrong one is not the password\n"})
                     .Ends(ProcessRun::Ending::Exited, 1),
                 ChildScript().FailsToStart(8, QStringLiteral("Exec format error"))};
    runner.Session().DevicePassword = QStringLiteral("wrong one");
    // Enables info messages for the tool's logging category during these two runs.
    QLoggingCategory::setFilterRules(QStringLiteral("blumdrift.tool.info=true"));
    g_log.clear();
    // The previous handler is kept and restored right after the runs, and the filter rules are
    // reset, so later tests log as before.
    const QtMessageHandler previous = qInstallMessageHandler(CollectLog);
    runner.RunCommand(QStringLiteral("settime"), ClockNotSet);
    runner.RunCommand(QStringLiteral("clearlog"), {});
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // Any number of milliseconds is accepted. The password shows as eight asterisks both on the
    // command line and inside the tool's error text.
    static const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QStringLiteral("JavaLoader -u -w\\*{8} settime -- exited with status 1 after \\d+ ms\n"
                       "standard error: Error: \\*{8} is not the password\n\n"
                       "JavaLoader -u -w\\*{8} clearlog -- could not be started \\(error 8: "
                       "Exec format error\\) after \\d+ ms")));
    // The first message ends with the standard error's own newline, so joining with newlines
    // leaves a blank line before the second.
    const QString log = g_log.join(u'\n');
    QVERIFY2(expected.match(log).hasMatch(), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestToolRunner)
#include "tst_ToolRunner.moc"
