#pragma once

#include <QString>

// Hands a file to the desktop, as a double click would, without waiting for what it starts.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;

    // Starts `file` (a program or a document) with `parameters`. The caller is not told how it
    // went: a file that cannot be opened is the launcher's to tell the user.
    virtual void Launch(const QString& file, const QString& parameters) = 0;
};
