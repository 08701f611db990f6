#pragma once

#include "bridge/ShellLauncher.h"

class QWidget;

// The desktop's own way of opening files. Where the Windows programs named by the operations
// (the paint program, the text editor) do not exist, the document given as parameter is opened
// in the desktop's default application for it instead.
class DesktopShell : public ShellLauncher {
public:
    // The window that owns what is started; the main window, once it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void Launch(const QString& file, const QString& parameters) override;

private:
    QWidget* m_owner = nullptr;
};
