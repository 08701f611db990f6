// A removal as the program runs it, on the windowless fixture: lists the modules of its working
// folder and removes the first one listed. Under Wine, where the program's window cannot be worked
// from outside, tst_ToolEndsWithProgram kills it during the save in the program's place.
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "support/RecordingWindow.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    RecordingDialogs dialogs;
    RecordingShell shell;
    const FolderGate folder(QDir::currentPath());
    ToolRunner runner(dialogs, folder);
    RecordingWindow window;
    const OperationContext context{window, runner, dialogs, shell, folder};
    window.retrieveFiles = [&context] { RetrieveFileListing(context); };
    RetrieveFileListing(context);
    RemoveSelectedModule(context);
    return 0;
}
