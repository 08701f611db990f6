/*
 * Starts the device tool and turns its runs into messages for the user. RunJavaLoader checks that
 * the tool is present and stores the full command line, with prefix and password, in the session
 * before running it. RunJavaLoaderCaptured creates the capture file through the folder gate and
 * removes it again when writing it failed. Run rejects over-long lines, shows the busy cursor and
 * asks the user at each lapse of the wait limit whether to stop. ToolFailureText gives an empty
 * text for a clean exit.
 */
#include "bridge/ToolRunner.h"

#include "bridge/AppError.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramLocator.h"
#include "bridge/ToolLog.h"
#include "bridge/UserDialogs.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QFile>

namespace {

// Shows the busy cursor for as long as it lives.
class BusyWhile {
public:
    // The destructor resets the cursor even when the run throws.
    explicit BusyWhile(UserDialogs& dialogs) : m_dialogs(dialogs) { m_dialogs.ShowBusy(true); }
    ~BusyWhile() { m_dialogs.ShowBusy(false); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    UserDialogs& m_dialogs;
};

QString FirstLine(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\n');
    // Only the first line of standard error is used, trimmed; with no newline, the whole text is
    // used.
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end)).trimmed();
}

} // namespace

QString ToolFailureText(const ProcessRun& run) {
    // A capture write error outranks whatever the tool itself reported.
    if (!run.outputError.isEmpty())
        return run.outputError + u'.';
    const QString said = FirstLine(run.standardError);
    switch (run.ending) {
    case ProcessRun::Ending::Exited:
        // Status 0 is success and needs no message.
        if (run.exitCode == 0)
            return {};
        if (!said.isEmpty())
            return QStringLiteral("JavaLoader.exe failed: %1").arg(said);
        return QStringLiteral("JavaLoader.exe failed with status %1.").arg(run.exitCode);
    case ProcessRun::Ending::Crashed:
        if (!said.isEmpty())
            return QStringLiteral("JavaLoader.exe stopped unexpectedly: %1").arg(said);
        return QStringLiteral("JavaLoader.exe stopped unexpectedly.");
    case ProcessRun::Ending::TimedOut:
        // A tool that was told to stop but has not ended gets a stronger warning.
        if (run.stillRunning)
            return QStringLiteral("JavaLoader.exe did not finish in time and was told to stop, "
                                  "but it has not ended yet: it may still change the device and "
                                  "the working folder until the system ends it.");
        return QStringLiteral("JavaLoader.exe did not finish in time and was stopped.");
    case ProcessRun::Ending::NotStarted:
        break;
    }
    // Only the NotStarted ending reaches this point.
    const QString reason = TrimmedSystemText(run.systemErrorText);
    if (reason.isEmpty())
        return QStringLiteral("JavaLoader.exe could not be started.");
    return QStringLiteral("JavaLoader.exe could not be started: %1.").arg(reason);
}

bool ToolIsPresent() {
    // Found by name in the current folder, whatever its case.
    return !FindFileIgnoringCase(QDir::currentPath(), JavaLoader::ToolFileName).isEmpty();
}

void ReportMissingTool(UserDialogs& dialogs) {
    dialogs.ShowMessage(QStringLiteral("Error"),
                        QStringLiteral("Could not run JavaLoader.exe - File does not exist."),
                        MessageIcon::None);
}

ToolRunner::ToolRunner(UserDialogs& dialogs, const FolderGate& folder,
                       std::chrono::milliseconds waitLimit)
    : m_dialogs(dialogs), m_folder(folder), m_waitLimit(waitLimit) {}

std::optional<ProcessRun> ToolRunner::RunJavaLoader(const QString& command) {
    if (!ToolIsPresent()) {
        ReportMissingTool(m_dialogs);
        return std::nullopt;
    }
    // Stored before running, so the session holds the exact line that was run.
    m_session.ToolCommandLine =
        JavaLoader::FullCommandLine(JavaLoader::RunPrefix, m_session.DevicePassword, command);
    return Run(m_session.ToolCommandLine, nullptr);
}

// The session records the command text while the tool is looked for (and keeps it when the tool
// is missing), the full command line from the moment it is run.
std::optional<ProcessRun> ToolRunner::RunCommand(const QString& command) {
    m_session.ToolCommandLine = command;
    return RunJavaLoader(command);
}

// A capture cut short, by a full disk say, is no answer of the device's: it goes at once.
ProcessRun ToolRunner::RunJavaLoaderCaptured(const QString& commandLine,
                                             const QString& captureFile) {
    QFile capture;
    // The third argument is the text given when the capture file cannot be created, which happens
    // before the tool runs.
    m_folder.CreateFile(capture, captureFile, QStringLiteral("JavaLoader.exe was not run."));
    ProcessRun run = Run(commandLine, &capture);
    capture.close();
    // The close can fail on a full disk; a run error already present is kept instead.
    if (run.outputError.isEmpty() && capture.error() != QFileDevice::NoError)
        run.outputError = capture.errorString();
    if (!run.outputError.isEmpty()) {
        // A partial capture is removed so that nothing later reads it as the device's answer.
        m_folder.Remove(captureFile);
        run.outputError = QStringLiteral("%1 could not be written in the working folder: %2")
                              .arg(captureFile, TrimmedSystemText(run.outputError));
    }
    return run;
}

ProcessRun ToolRunner::Run(const QString& commandLine, QIODevice* output) {
    // Checked before anything starts, so a line that is too long runs nothing.
    if (commandLine.size() > MaxCommandLineLength)
        throw AppError(QStringLiteral("The command line for JavaLoader.exe is %1 characters long; "
                                      "it may have at most %2. Nothing was run")
                           .arg(commandLine.size())
                           .arg(MaxCommandLineLength));
    int marks = 0;
    // Stopping the tool while it changes the device can leave the device half-changed, so the
    // user decides, not a timer; the tool keeps running while the question is open.
    const auto askToStop = [&](const EndNotifier& tool) {
        ++marks;
        // Each question counts one more wait limit: with 10 minutes, the third question says 30
        // minutes; duration_cast rounds down.
        const auto waited = std::chrono::duration_cast<std::chrono::minutes>(m_waitLimit * marks);
        return m_dialogs.AskToStopTool(
            QStringLiteral("JavaLoader.exe has been running for %1 minutes. Stop it? Stopping it "
                           "while it changes the device can leave the device half-changed.")
                .arg(waited.count()),
            tool);
    };
    const BusyWhile busy(m_dialogs);
    ProcessRun run =
        RunProcess({commandLine, m_session.hiddenConsole, m_waitLimit, askToStop}, output);
    // Every run is logged, including one that failed to start.
    LogToolRun(commandLine, m_session.DevicePassword, run);
    return run;
}
