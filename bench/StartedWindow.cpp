/*
 * Builds the main window with recording dialogs and shell and runs one pass of events for its
 * device query. Unless the OS version then shows, qFatal aborts.
 */
#include "StartedWindow.h"

#include "WindowActions.h"

#include <QCoreApplication>

StartedWindow::StartedWindow() {
    dialogs.QueueText(QString());
    form = std::make_unique<TForm1>(dialogs, shell);
    form->show();
    QCoreApplication::processEvents();
    if (!ShowsOsVersion(*form))
        qFatal("StartedWindow: the device query did not succeed");
    ShowModulePage(*form);
}

QString StartedWindow::LastMessage() const {
    const QStringList texts = dialogs.MessageTexts();
    return texts.isEmpty() ? QString() : texts.last();
}
