#include "startup/ExceptionReport.h"
#include "ui/DesktopShell.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    WidgetDialogs dialogs;
    DesktopShell shell;
    TForm1 form1(dialogs, shell);
    shell.SetOwner(&form1);
    TFormAbout formAbout;
    form1.FormAbout = &formAbout;
    form1.show();
    return QApplication::exec();
}
