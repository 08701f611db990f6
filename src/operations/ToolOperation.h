#pragma once

#include "operations/OperationWindow.h"

#include <QString>

struct ProcessRun;

// One tool run of the command between showing and clearing the kind's status text.
void RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command);

// True when the run ended with status 0; otherwise says in an error box how the tool failed.
bool ReportedSuccess(const OperationContext& context, const ProcessRun& run);
