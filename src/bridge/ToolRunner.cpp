#include "bridge/ToolRunner.h"

#include "bridge/AppError.h"
#include "bridge/FileErrors.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramLocator.h"
#include "bridge/ProgramVariables.h"
#include "bridge/ToolLog.h"
#include "bridge/UserDialogs.h"

#include <QDir>
#include <QFile>

namespace {

AppError SystemError(const ProcessRun& run) {
    if (run.systemErrorCode == 0)
        return AppError(QStringLiteral("A call to an OS function failed"));
    QString text = run.systemErrorText;
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return AppError(
        QStringLiteral("System Error.  Code: %1.\r\n%2").arg(run.systemErrorCode).arg(text));
}

} // namespace

bool ToolIsPresent() {
    return !FindFileIgnoringCase(QDir::currentPath(), JavaLoader::ToolFileName).isEmpty();
}

ToolRunner::ToolRunner(UserDialogs& dialogs, std::chrono::milliseconds waitLimit)
    : m_dialogs(dialogs), m_waitLimit(waitLimit) {}

void ToolRunner::RunAndWait(const QString& commandLine, quint16 showMode) {
    const ProcessRun run = Run(commandLine, showMode, QString());
    if (run.ending == ProcessRun::Ending::NotStarted)
        throw SystemError(run);
}

// By value on purpose: callers pass ToolCommandLine, which this call overwrites.
void ToolRunner::RunJavaLoader(QString command) { // NOLINT(performance-unnecessary-value-param)
    if (!ToolIsPresent()) {
        m_dialogs.ShowMessage(QStringLiteral("Error"),
                              QStringLiteral("Could not run JavaLoader.exe - File does not exist."),
                              MessageIcon::None);
        return;
    }
    ToolCommandLine = JavaLoader::FullCommandLine(JavaLoader::RunPrefix, command);
    RunAndWait(ToolCommandLine, ToolShowMode);
}

void ToolRunner::RunJavaLoaderCaptured(const QString& commandLine, const QString& captureFile) {
    QFile capture(captureFile);
    if (!capture.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileOpenError(captureFile, true);
    capture.close();
    Run(commandLine, ToolShowMode, captureFile);
}

ProcessRun ToolRunner::Run(const QString& commandLine, quint16 showMode,
                           const QString& outputFile) {
    if (commandLine.size() > MaxCommandLineLength)
        throw AppError(QStringLiteral("The command line for JavaLoader.exe is %1 characters long; "
                                      "it may have at most %2. Nothing was run")
                           .arg(commandLine.size())
                           .arg(MaxCommandLineLength));
    ProcessRun run = RunProcess({commandLine, showMode, outputFile, m_waitLimit});
    LogToolRun(commandLine, DevicePassword, run);
    if (run.ending == ProcessRun::Ending::TimedOut)
        throw AppError(QStringLiteral("JavaLoader.exe did not finish in time and was stopped"));
    return run;
}
