#pragma once

#include "ui/DesktopShell.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"

class UserDialogs;

// The program's windows as its main makes them: the main window, which owns what the desktop
// opens for it, then the hidden About window that its Help menu shows. Creating the main window
// asks for the device password; showing it is left to the caller.
class ProgramWindows {
public:
    explicit ProgramWindows(UserDialogs& dialogs);

    DesktopShell shell;
    TForm1 form1;
    TFormAbout formAbout;
};
