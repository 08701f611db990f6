#pragma once

#include "operations/OperationWindow.h"

#include <QString>

struct ProcessRun;

// Empty when the run succeeded; otherwise one sentence saying how the tool failed: with the first
// line of its standard error (or its status when it wrote none), that it crashed or was stopped
// at the wait mark, the system's reason why it could not be started, or why its output was not
// kept.
QString ToolFailureText(const ProcessRun& run);

// What the failure box of an operation that changes the device says first. A tool that ended
// with a failure status, or never started, left the device as it was; one that crashed or was
// stopped at the wait mark may have been cut off half-way through the change.
struct DeviceChange {
    QString notDone;
    QString mayBePartlyDone;
};

// One tool run of the command between showing and clearing the kind's status text, a failed
// run reported with the change's sentence; true when the tool ran and ended with status 0.
bool RunUnderStatus(const OperationContext& context, TStatusKind kind, const QString& command,
                    const DeviceChange& change);

// True when the run succeeded; otherwise says in an error box how the tool failed, after
// `notRead`, when given. A read changes nothing on the device: only its result is missing.
bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const QString& notRead = {});

// The same for a run that changes the device, after the change's sentence for how it ended.
bool ReportedSuccess(const OperationContext& context, const ProcessRun& run,
                     const DeviceChange& change);

// The error box of an operation that failed: what was not done, then how the tool failed (the
// empty text when it did not, or did not run).
void ShowNotDone(const OperationContext& context, const QString& notDone, const QString& failure);
