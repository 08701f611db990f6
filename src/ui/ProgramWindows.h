#pragma once

#include "ui/DesktopShell.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"

#include <optional>

class FolderGate;
class UserDialogs;

// The program's windows as its main makes them: the main window, which owns what the desktop
// opens for it, and the About window that its Help menu shows, made when first shown so that
// start-up does not wait for it. Creating the main window asks for the device password; showing
// it is left to the caller.
class ProgramWindows {
public:
    ProgramWindows(UserDialogs& dialogs, const FolderGate& folder);

    DesktopShell shell;
    TForm1 form1;
    std::optional<TFormAbout> formAbout;
};
