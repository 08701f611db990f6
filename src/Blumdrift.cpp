#include "base/AppError.h"
#include "base/ApplicationTitle.h"
#include "copies/CopyRecovery.h"
#include "ui/ApplicationLook.h"
#include "ui/ProgramWindows.h"
#include "ui/WidgetDialogs.h"
#include "workfolder/FolderGate.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // Qt's default GDI font engine draws some glyphs blank (the capital I, for one) where the
    // system's GDI is not Microsoft's own; DirectWrite draws every text whole. An explicit
    // platform choice, by -platform or the environment, still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.blumdrift.Blumdrift"));
    SetUpApplicationLook();
    WidgetDialogs dialogs;
    // The folder the program was started in, held with its lock until the program ends: nothing
    // below reads the process's current directory again or meets another Blumdrift's files.
    std::optional<FolderGate> folder;
    try {
        folder.emplace(QDir::currentPath(), dialogs);
        RecoverSetAsideCopies(*folder, dialogs);
    } catch (const AppError& error) {
        ReportFolderRefusal(dialogs, error.message());
        return EXIT_FAILURE;
    }
    ProgramWindows windows(dialogs, *folder);
    windows.form1.show();
    return QApplication::exec();
}
