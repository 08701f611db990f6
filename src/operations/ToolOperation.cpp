#include "operations/ToolOperation.h"

#include "bridge/ProgramVariables.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"

void RunUnderStatus(const OperationContext& context, quint8 kind, const QString& command) {
    context.window.UpdatePanel(kind, true);
    ToolCommandLine = command;
    context.runner.RunJavaLoader(ToolCommandLine);
    context.window.UpdatePanel(kind, false);
}

bool ReportedSuccess(const OperationContext& context, const ProcessRun& run) {
    if (run.Succeeded())
        return true;
    context.dialogs.ShowMessage(QStringLiteral("Error"), ToolFailureText(run), MessageIcon::Error);
    return false;
}
