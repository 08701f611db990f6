#pragma once

#include "operations/OperationWindow.h"

#include <QString>

struct ProcessRun;

// One tool run of the command between showing and clearing the kind's status text. A run that
// fails is reported with `notDone`, the sentence that says what did not happen to the device;
// true when the tool ran and ended with status 0.
bool RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command,
                    const QString& notDone);

// True when the run ended with status 0; otherwise says in an error box how the tool failed,
// after `notDone` when it is given.
bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const QString& notDone = {});
