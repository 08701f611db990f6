/*
 * Drives the main window the way a user would, processing pending events after each action so the
 * state read afterwards reflects it.
 */
#include "WindowActions.h"

#include "ui/Unit1.h"
#include "ui/controls/StringGrid.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

bool ShowsOsVersion(const TForm1& form) {
    return form.PanelText(0).startsWith(QStringLiteral("OS Version: "));
}

void ShowModulePage(TForm1& form) {
    form.PageControl->setCurrentWidget(form.TabSheet2);
    QCoreApplication::processEvents();
}

int ListModules(TForm1& form) {
    form.btRetrieveFiles->click();
    QCoreApplication::processEvents();
    return form.strgrdFileList->RowCount();
}
