#include "operations/ToolOperation.h"

#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"

void RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command) {
    context.window.UpdatePanel(kind, true);
    context.runner.RunCommand(command);
    context.window.UpdatePanel(kind, false);
}

bool ReportedSuccess(const OperationContext& context, const ProcessRun& run) {
    if (run.Succeeded())
        return true;
    context.dialogs.ShowMessage(QStringLiteral("Error"), ToolFailureText(run), MessageIcon::Error);
    return false;
}
