#pragma once

#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "support/SimWorkingFolder.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>

// A fresh working folder with the simulated tool, recorded dialogs and desktop, and the main
// window, of a form class derived from TForm1 where a test needs to watch it, with its About
// window. The window is created by Start, so that a test can prepare the folder first.
template <typename Form> class ProgramFixture {
public:
    ProgramFixture() { folder.InstallTool(); }

    // Creates the window with the password prompt answered (cancelled for none) and lets it be
    // shown and activated, which runs the device query.
    Form& Start(std::optional<QString> password = QString(),
                std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit) {
        dialogs.QueueText(std::move(password));
        form = std::make_unique<Form>(dialogs, shell, toolWaitLimit);
        form->FormAbout = &about;
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }

    SimWorkingFolder folder;
    RecordingDialogs dialogs;
    RecordingShell shell;
    TFormAbout about;
    std::unique_ptr<Form> form;
};
