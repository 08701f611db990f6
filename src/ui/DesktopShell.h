#pragma once

#include "base/ShellLauncher.h"

#include <QString>

#ifndef Q_OS_WIN
#include <QObject>
#include <memory>
#endif

class HelpWindow;
class QWidget;
class UserDialogs;

// The desktop's own way of opening files, named as the operations name them, in the working
// folder given (never the process's current directory). On Windows the shell gets the file as the
// operation names it, started in that folder: the paint program or the text editor with the
// document as parameter, or the help file itself. Elsewhere those programs do not exist, so the
// document alone goes to xdg-open, which opens it in the desktop's program for such files, and the
// compiled help, for which such desktops have no viewer, opens as the same pages in the program's
// own help window. When the file cannot be opened, a message names it, as it would otherwise be
// written and never shown; the message is not waited for, since on Linux it comes when xdg-open
// ends, after the operation that handed the file over.
class DesktopShell : public ShellLauncher {
public:
    DesktopShell(UserDialogs& dialogs, QString folder);

    // The window that owns what is started; the main window, once it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void Launch(const QString& file, const QString& parameters) override;

#ifndef Q_OS_WIN
    // Ends the shells still waiting for xdg-open; xdg-open and what it started go on.
    ~DesktopShell() override;
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Whether xdg-open still runs for a document handed over, so that how it ends is still to
    // be told.
    bool IsOpening() const;

    // The folder of the help's pages; HelpPagesFolder() unless set.
    void SetHelpFolder(const QString& folder) {
        m_helpFolder = folder;
    }
    // The help window, once the help was opened.
    HelpWindow* Help() const {
        return m_help.get();
    }
#endif

private:
    QString DocumentPath(const QString& file, const QString& parameters) const;

    UserDialogs& m_dialogs;
    QString m_folder;
    QWidget* m_owner = nullptr;
#ifndef Q_OS_WIN
    // The shells running xdg-open, one for each document handed over, until they end.
    QObject m_openers;
    QString m_helpFolder;
    std::unique_ptr<HelpWindow> m_help;
#endif
};
