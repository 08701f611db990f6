#include "operations/ToolOperation.h"

#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"

namespace {

bool CutOff(const ProcessRun& run) {
    return run.ending == ProcessRun::Ending::Crashed || run.ending == ProcessRun::Ending::TimedOut;
}

} // namespace

bool RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command,
                    const DeviceChange& change) {
    context.window.ShowStatus(kind);
    const std::optional<ProcessRun> run = context.runner.RunCommand(command);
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
    ShowNotDone(context, CutOff(run) ? change.mayBePartlyDone : change.notDone,
                ToolFailureText(run));
    return false;
}

void ShowNotDone(const OperationContext& context, const QString& notDone, const QString& failure) {
    context.dialogs.ShowMessage(QStringLiteral("Error"),
                                failure.isEmpty() ? notDone : notDone + u' ' + failure,
                                MessageIcon::Error);
}
