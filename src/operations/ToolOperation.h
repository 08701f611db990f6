#pragma once

#include "operations/OperationWindow.h"

#include <QString>

struct ProcessRun;

// One tool run under its status text: the command is put into ToolCommandLine and handed to
// RunJavaLoader between showing and clearing the kind's text.
void RunUnderStatus(const OperationContext& context, quint8 kind, const QString& command);

// True when the run ended with status 0; otherwise says in an error box how the tool failed.
bool ReportedSuccess(const OperationContext& context, const ProcessRun& run);
