/*
 * Turns the outcome of a JavaLoader.exe run into the error box the user sees, and decides which
 * sentence leads that box. RunUnderStatus brackets one run between showing and clearing a status
 * text. It hands a failed run to the DeviceChange overload of ReportedSuccess, which picks the
 * partly-done sentence only for a crash or a stop. Both ReportedSuccess overloads build their
 * message from ToolFailureText and show it in an error box.
 */
#include "operations/ToolOperation.h"

#include "base/UserDialogs.h"
#include "tool/ToolRunner.h"

namespace {

QString FirstLine(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end)).trimmed();
}

bool CutOff(const ProcessRun& run) {
    return run.ending == ProcessRun::Ending::Crashed || run.ending == ProcessRun::Ending::Stopped;
}

// Said of a tool that was told to stop and has not ended within the wait after the kill.
const QString NotEndedYet = QStringLiteral("but it has not ended yet: it may still change the "
                                           "device and the working folder until the system ends "
                                           "it.");

} // namespace

QString ToolFailureText(const ProcessRun& run) {
    // An output error wins over the ending and is reported first, with the note about a tool still
    // running when the kill did not end it.
    if (!run.outputError.isEmpty())
        return run.outputError +
               (run.stillRunning
                    ? QStringLiteral(". JavaLoader.exe was told to stop, ") + NotEndedYet
                    : QStringLiteral("."));
    // Only the first line of standard error is quoted, trimmed; a failed exit with no such line
    // falls back to its status, as in "failed with status 3."
    const QString said = FirstLine(run.standardError);
    switch (run.ending) {
    case ProcessRun::Ending::Exited:
        if (run.exitCode == 0)
            return {};
        if (!said.isEmpty())
            return QStringLiteral("JavaLoader.exe failed: %1").arg(said);
        return QStringLiteral("JavaLoader.exe failed with status %1.").arg(run.exitCode);
    case ProcessRun::Ending::Crashed:
        if (!said.isEmpty())
            return QStringLiteral("JavaLoader.exe stopped unexpectedly: %1").arg(said);
        return QStringLiteral("JavaLoader.exe stopped unexpectedly.");
    case ProcessRun::Ending::Stopped:
        if (run.stillRunning)
            return QStringLiteral("JavaLoader.exe did not finish in time and was told to stop, ") +
                   NotEndedYet;
        return QStringLiteral("JavaLoader.exe did not finish in time and was stopped.");
    // NotStarted leaves the switch to report the system's reason for the failed start.
    case ProcessRun::Ending::NotStarted:
        break;
    }
    const QString reason = TrimmedSystemText(run.systemErrorText);
    if (reason.isEmpty())
        return QStringLiteral("JavaLoader.exe could not be started.");
    return QStringLiteral("JavaLoader.exe could not be started: %1.").arg(reason);
}

bool RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command,
                    const DeviceChange& change) {
    context.window.ShowStatus(kind);
    const std::optional<ProcessRun> run = context.runner.RunCommand(command, change.notDone);
    // A missing tool has said so already.
    const bool succeeded = run && ReportedSuccess(context, *run, change);
    context.window.ClearStatus(kind);
    return succeeded;
}

bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const QString& notRead) {
    if (run.Succeeded())
        return true;
    const QString failure = ToolFailureText(run);
    context.dialogs.ShowMessage(QStringLiteral("Error"),
                                notRead.isEmpty() ? failure : notRead + u' ' + failure,
                                MessageIcon::Error);
    return false;
}

bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const DeviceChange& change) {
    if (run.Succeeded())
        return true;
    // A crash or a stop may have cut the change off half-way, so those get mayBePartlyDone; an
    // exit with a nonzero status or a failed start gets notDone.
    ShowNotDone(context, CutOff(run) ? change.mayBePartlyDone : change.notDone,
                ToolFailureText(run));
    return false;
}

void ShowNotDone(const OperationContext& context, const QString& notDone, const QString& failure) {
    context.dialogs.ShowMessage(QStringLiteral("Error"),
                                failure.isEmpty() ? notDone : notDone + u' ' + failure,
                                MessageIcon::Error);
}
