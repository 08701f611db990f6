#pragma once

#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "ui/Unit1.h"

#include <memory>

// The main window started in the current directory, past its device query, with the page that
// holds the module grid in front.
class StartedWindow {
public:
    StartedWindow();

    // What the last message box said; empty when none was shown.
    QString LastMessage() const;

    RecordingDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<TForm1> form;
};
