/*
 * Defines three destructive operations, each with a confirmation word, the prompt text after it,
 * the status shown while it runs, the tool's command and the sentences said if the tool fails.
 * RunConfirmedOperation asks the user to type the word back and hands the operation to
 * RunUnderStatus only on an exact, case-sensitive match; otherwise it shows one error and returns.
 */
#include "operations/ConfirmedOperations.h"

#include "base/UserDialogs.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"
#include "tool/JavaLoaderCommands.h"

// The words are challenges that make the user stop and type, shown in the prompt: not secrets.
const ConfirmedOperation WipeApplications{
    QStringLiteral("PbxnYjjtvqJllm"),
    QStringLiteral(" (Case Sensitive) to continue with Wiping Apps:"),
    TStatusKind::skWipeApps,
    JavaLoader::WipeApps,
    {QStringLiteral("The applications were not wiped from the device."),
     QStringLiteral("The applications may have been left partly wiped.")}};
const ConfirmedOperation WipeFileSystem{
    QStringLiteral("LzecQqqlQqxqpq"),
    QStringLiteral(" (Case Sensitive) to continue with Wiping File System:"),
    TStatusKind::skWipeFileSys,
    JavaLoader::WipeFileSystem,
    {QStringLiteral("The device's file system was not wiped."),
     QStringLiteral("The device's file system may have been left partly wiped.")}};
const ConfirmedOperation ResetItPolicy{
    QStringLiteral("EfggpJBUdmrwz"),
    QStringLiteral(" (Case Sensitive) to Reset IT Policy:"),
    TStatusKind::skResetITPolicy,
    JavaLoader::ResetToFactory,
    {QStringLiteral("The IT policy was not reset to factory defaults."),
     QStringLiteral("The IT policy may have been left partly reset to factory defaults.")}};

void RunConfirmedOperation(const OperationContext& context, const ConfirmedOperation& operation) {
    // The prompt shows the word in quotes followed by its tail, as in: Please enter "WORD" (Case
    // Sensitive) to Reset IT Policy:
    const QString prompt = QStringLiteral("Please enter \"") + operation.confirmationWord + u'"' +
                           operation.promptTail;
    // Named as the program's design names the confirmation word typed last.
    const QString ConfirmationWord =
        context.dialogs.AskText(QStringLiteral("Validate Action"), prompt, TextEcho::Normal)
            .value_or(QString());
    // A cancelled prompt gives no value, read as an empty string, which none of the three words
    // equals, so cancelling and mistyping both end here.
    if (ConfirmationWord != operation.confirmationWord) {
        context.dialogs.ShowMessage(
            QStringLiteral("Error"),
            QStringLiteral("Incorrect confirmation word or operation aborted"), MessageIcon::Error,
            MessageOwner::Screen);
        return;
    }
    RunUnderStatus(context, operation.statusKind, operation.command, operation.change);
}
