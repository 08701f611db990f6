#pragma once

#include "bridge/ShellLauncher.h"

class QWidget;
class UserDialogs;

// The desktop's own way of opening files. Where the Windows programs named by the operations
// (the paint program, the text editor) do not exist, the document given as parameter is opened
// in the desktop's default application for it instead; when the desktop has nothing to open it
// with, a message box says so, as the file would otherwise be written and never shown.
class DesktopShell : public ShellLauncher {
public:
    explicit DesktopShell(UserDialogs& dialogs) : m_dialogs(dialogs) {}

    // The window that owns what is started; the main window, once it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void Launch(const QString& file, const QString& parameters) override;

private:
    UserDialogs& m_dialogs;
    QWidget* m_owner = nullptr;
};
