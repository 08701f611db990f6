#pragma once

#include "operations/OperationWindow.h"
#include "operations/ToolOperation.h"

#include <QString>

// The destructive operations: each runs only after its confirmation word, shown in the prompt,
// has been typed exactly.
struct ConfirmedOperation {
    QString confirmationWord;
    QString promptTail;
    TStatusKind statusKind;
    QString command;
    // Said when the tool fails: what was not done, or may be partly done, to the device.
    DeviceChange change;
};

extern const ConfirmedOperation WipeApplications;
extern const ConfirmedOperation WipeFileSystem;
extern const ConfirmedOperation ResetItPolicy;

void RunConfirmedOperation(const OperationContext& context, const ConfirmedOperation& operation);
