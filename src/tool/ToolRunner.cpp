#include "tool/ToolRunner.h"

#include "base/AppError.h"
#include "base/ProgramFiles.h"
#include "base/UserDialogs.h"
#include "process/ProgramLocator.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolLog.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <QFile>
#include <utility>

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

// A refusal's sentences, then what the operation leaves undone.
QString Refusal(const QString& said, const QString& notDone) {
    return notDone.isEmpty() ? said : said + u' ' + notDone;
}

} // namespace

// The folder on a line of its own, as the user types it, so that it can be found and copied.
QString ToolNotFoundText(const FolderGate& folder, const QString& then) {
    QString text = QStringLiteral("Could not run JavaLoader.exe - File does not exist.");
    if (!then.isEmpty())
        text += u' ' + then;
    return text + u'\n' + QDir::toNativeSeparators(folder.Path());
}

ToolRunner::ToolRunner(UserDialogs& dialogs, const FolderGate& folder,
                       std::chrono::milliseconds waitLimit, ProcessRunSetup setup)
    : m_dialogs(dialogs), m_folder(folder), m_waitLimit(waitLimit), m_setup(std::move(setup)) {}

// A pulled stick or a folder deleted meanwhile is no missing tool: the user is to look at the
// folder, not for the tool.
QString ToolRunner::FindTool(const QString& notDone) const {
    const FileSearch search = FindFileIgnoringCase(m_folder.Path(), ToolFileName);
    if (!search.unreadable.isEmpty())
        throw AppError(Refusal(CannotReachText(m_folder.Path(), search) +
                                   QStringLiteral(". JavaLoader.exe was not run."),
                               notDone));
    return search.found;
}

bool ToolRunner::ToolIsPresent(const QString& notDone) const {
    return !FindTool(notDone).isEmpty();
}

void ToolRunner::CheckLength(const QString& commandLine, const QString& notDone) const {
    if (commandLine.size() > MaxCommandLineLength)
        throw AppError(Refusal(QStringLiteral("The command line for JavaLoader.exe is %1 "
                                              "characters long; it may have at most %2, so it "
                                              "was not run.")
                                   .arg(commandLine.size())
                                   .arg(MaxCommandLineLength),
                               notDone));
}

bool ToolRunner::ReportIfMissing(const QString& notDone) {
    if (ToolIsPresent(notDone))
        return true;
    m_dialogs.ShowMessage(QStringLiteral("Error"), ToolNotFoundText(m_folder), MessageIcon::None);
    return false;
}

std::optional<ProcessRun> ToolRunner::RunJavaLoader(const QString& command,
                                                    const QString& notDone) {
    if (!ReportIfMissing(notDone))
        return std::nullopt;
    m_session.ToolCommandLine =
        JavaLoader::FullCommandLine(JavaLoader::RunPrefix, m_session.DevicePassword, command);
    CheckLength(m_session.ToolCommandLine, notDone);
    return Run(m_session.ToolCommandLine, nullptr);
}

// The session records the command text while the tool is looked for (and keeps it when the tool
// is missing), the full command line from the moment it is run.
std::optional<ProcessRun> ToolRunner::RunCommand(const QString& command, const QString& notDone) {
    m_session.ToolCommandLine = command;
    return RunJavaLoader(command, notDone);
}

// A capture cut short, by a full disk say, is no answer of the device's: it goes at once.
std::optional<ProcessRun> ToolRunner::RunJavaLoaderCaptured(const QString& prefix,
                                                            const QString& command,
                                                            const QString& captureFile,
                                                            const QString& notDone) {
    if (!ReportIfMissing(notDone))
        return std::nullopt;
    m_session.ToolCommandLine =
        JavaLoader::FullCommandLine(prefix, m_session.DevicePassword, command);
    CheckLength(m_session.ToolCommandLine, notDone);
    QFile capture;
    m_folder.CreateNew(capture, captureFile, QStringLiteral("JavaLoader.exe was not run."));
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
    ProcessRun run =
        RunProcess({commandLine, m_waitLimit, askToStop, m_folder.Path()}, output, m_setup);
    LogToolRun(commandLine, m_session.DevicePassword, run);
    return run;
}
