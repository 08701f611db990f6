#include "bridge/ProgramVariables.h"
#include "ui/ProgramWindows.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.blumdrift.Blumdrift"));
    WidgetDialogs dialogs;
    ProgramWindows windows(dialogs);
    windows.form1.show();
    return QApplication::exec();
}
