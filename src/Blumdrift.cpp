#include "startup/ExceptionReport.h"
#include "ui/Unit1.h"
#include "ui/WidgetDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    WidgetDialogs dialogs;
    TForm1 form1(dialogs);
    form1.show();
    return QApplication::exec();
}
