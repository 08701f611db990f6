#pragma once

#include <QString>

// Hands a file to the desktop, as a double click would, without waiting for what it starts.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;

    // Starts `file` (a program or a document) with `parameters`; a failure is not reported.
    virtual void Launch(const QString& file, const QString& parameters) = 0;
};
