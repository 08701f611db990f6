/*
 * Builds the shell before the main window that takes it, then sets that window as the shell's
 * owner.
 */
#include "ui/ProgramWindows.h"

#include "workfolder/FolderGate.h"

ProgramWindows::ProgramWindows(UserDialogs& dialogs, const FolderGate& folder)
    : shell(dialogs, folder.Path()), form1(dialogs, shell, folder) {
    shell.SetOwner(&form1);
    // Made on the first call; each later call returns that same window.
    form1.FormAbout = [this]() -> TFormAbout& {
        if (!formAbout)
            formAbout.emplace();
        return *formAbout;
    };
}
