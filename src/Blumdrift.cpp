#include "base/AppError.h"
#include "base/ApplicationTitle.h"
#include "operations/CopyRecovery.h"
#include "ui/ProgramWindows.h"
#include "ui/WidgetDialogs.h"
#include "workfolder/FolderGate.h"
#include "workfolder/FolderLock.h"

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
    WidgetDialogs dialogs;
    // Held until the program ends, so that nothing below meets another Blumdrift's files.
    const FolderLock lock(OpenFolder(QDir::currentPath()).value_or(FolderHandle{}), dialogs);
    if (const QString refusal = lock.Refusal(); !refusal.isEmpty()) {
        ReportFolderRefusal(dialogs, refusal);
        return EXIT_FAILURE;
    }
    // The folder the program was started in, held from here on: nothing below reads the process's
    // current directory again.
    std::optional<FolderGate> folder;
    try {
        folder.emplace(QDir::currentPath());
        RecoverSetAsideCopies(*folder, dialogs);
    } catch (const AppError& error) {
        ReportFolderRefusal(dialogs, error.message());
        return EXIT_FAILURE;
    }
    ProgramWindows windows(dialogs, *folder);
    windows.form1.show();
    return QApplication::exec();
}
