#include "startup/ExceptionReport.h"
#include "ui/DesktopShell.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    // Lets the desktop match the window to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.blumdrift.Blumdrift"));
    WidgetDialogs dialogs;
    DesktopShell shell(dialogs);
    TForm1 form1(dialogs, shell);
    shell.SetOwner(&form1);
    TFormAbout formAbout;
    form1.FormAbout = &formAbout;
    form1.show();
    return QApplication::exec();
}
