#include "operations/ToolOperation.h"

#include "bridge/ProgramVariables.h"
#include "bridge/ToolRunner.h"

void RunUnderStatus(const OperationContext& context, quint8 kind, const QString& command) {
    context.window.UpdatePanel(kind, true);
    ToolCommandLine = command;
    context.runner.RunJavaLoader(ToolCommandLine);
    context.window.UpdatePanel(kind, false);
}
