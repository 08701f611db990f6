#include "tool/ToolRunner.h"

#include "base/AppError.h"
#include "base/UserDialogs.h"
#include "process/ProgramLocator.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolLog.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QFile>

namespace {

// Shows the busy cursor for as long as it lives.
class BusyWhile {
public:
    explicit BusyWhile(UserDialogs& dialogs) : m_dialogs(dialogs) { m_dialogs.ShowBusy(true); }
    ~BusyWhile() { m_dialogs.ShowBusy(false); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    UserDialogs& m_dialogs;
};

} // namespace

bool ToolIsPresent() {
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
ProcessRun ToolRunner::RunJavaLoaderCaptured(const QString& prefix, const QString& command,
                                             const QString& captureFile) {
    m_session.ToolCommandLine =
        JavaLoader::FullCommandLine(prefix, m_session.DevicePassword, command);
    QFile capture;
    m_folder.CreateFile(capture, captureFile, QStringLiteral("JavaLoader.exe was not run."));
    ProcessRun run = Run(m_session.ToolCommandLine, &capture);
    capture.close();
    if (run.outputError.isEmpty() && capture.error() != QFileDevice::NoError)
        run.outputError = capture.errorString();
    if (!run.outputError.isEmpty()) {
        m_folder.Remove(captureFile);
        run.outputError = QStringLiteral("%1 could not be written in the working folder: %2")
                              .arg(captureFile, TrimmedSystemText(run.outputError));
    }
    return run;
}

ProcessRun ToolRunner::Run(const QString& commandLine, QIODevice* output) {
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
        const auto waited = std::chrono::duration_cast<std::chrono::minutes>(m_waitLimit * marks);
        return m_dialogs.AskToStopTool(
            QStringLiteral("JavaLoader.exe has been running for %1 minutes. Stop it? Stopping it "
                           "while it changes the device can leave the device half-changed.")
                .arg(waited.count()),
            tool);
    };
    const BusyWhile busy(m_dialogs);
    ProcessRun run = RunProcess(
        {commandLine, /*hiddenConsole=*/true, m_waitLimit, askToStop, m_folder.Path()}, output);
    LogToolRun(commandLine, m_session.DevicePassword, run);
    return run;
}
