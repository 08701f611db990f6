#include "ui/ProgramWindows.h"

ProgramWindows::ProgramWindows(UserDialogs& dialogs) : shell(dialogs), form1(dialogs, shell) {
    shell.SetOwner(&form1);
    form1.MakeFormAbout = [this] { return &formAbout.emplace(); };
}
