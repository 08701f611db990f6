/*
 * Wires the windowless program together. The tool is installed in the fresh folder, and the
 * window's retrieve click runs the listing operation on this program's context.
 */
#include "support/WindowlessProgram.h"

#include "operations/ModuleListing.h"
#include "startup/DeviceQuery.h"

WindowlessProgram::WindowlessProgram(std::chrono::milliseconds toolWaitLimit,
                                     const QString& parentFolder)
    : folder(parentFolder), runner(dialogs, gate, toolWaitLimit) {
    folder.InstallTool();
    window.retrieveFiles = [this] { RetrieveFileListing(Context()); };
}

bool WindowlessProgram::Start(std::optional<QString> password) {
    // The password prompt consumes this queued answer; no value cancels it.
    dialogs.QueueText(std::move(password));
    AskDevicePassword(dialogs, runner.Session());
    return QueryDevice(window, runner, dialogs, gate);
}
