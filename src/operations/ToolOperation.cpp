#include "operations/ToolOperation.h"

#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"

bool RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command,
                    const QString& notDone) {
    context.window.ShowStatus(kind);
    const std::optional<ProcessRun> run = context.runner.RunCommand(command);
    // A missing tool has said so already.
    const bool succeeded = run && ReportedSuccess(context, *run, notDone);
    context.window.ClearStatus(kind);
    return succeeded;
}

bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const QString& notDone) {
    if (run.Succeeded())
        return true;
    const QString failure = ToolFailureText(run);
    context.dialogs.ShowMessage(QStringLiteral("Error"),
                                notDone.isEmpty() ? failure : notDone + u' ' + failure,
                                MessageIcon::Error);
    return false;
}
