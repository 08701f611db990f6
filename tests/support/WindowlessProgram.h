#pragma once

#include "operations/OperationWindow.h"
#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "support/RecordingWindow.h"
#include "support/SimWorkingFolder.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <chrono>
#include <optional>

// The program's start-up and operations without a widget: a fresh working folder with the
// simulated tool, recorded dialogs and desktop, the tool runner, and the recording window.
class WindowlessProgram {
public:
    // The runner asks whether to stop a tool that has run this long.
    // The working folder is made inside `parentFolder`, the system's temporary folder when none
    // is given.
    explicit WindowlessProgram(
        std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit,
        const QString& parentFolder = {});

    // What every operation works with.
    OperationContext Context() { return {window, runner, dialogs, shell, gate}; }
    // The start-up as the main window runs it: the password prompt answered (cancelled for none),
    // then the device query. True when the device answered.
    bool Start(std::optional<QString> password = QString());

    SimWorkingFolder folder;
    FolderGate gate{folder.Path()};
    RecordingDialogs dialogs;
    RecordingShell shell;
    ToolRunner runner;
    RecordingWindow window;
};
