#pragma once

#include "operations/OperationWindow.h"

#include <QString>

// The destructive operations: each runs only after its confirmation word, shown in the prompt,
// has been typed exactly.
struct GuardedOperation {
    QString confirmationWord;
    QString promptTail;
    TStatusKind statusKind;
    QString command;
    // Said when the tool fails: what was not done to the device.
    QString notDone;
};

extern const GuardedOperation WipeApplications;
extern const GuardedOperation WipeFileSystem;
extern const GuardedOperation ResetItPolicy;

void RunGuardedOperation(const OperationContext& context, const GuardedOperation& operation);
