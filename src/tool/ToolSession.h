#pragma once

#include <QString>

// What every run of the device tool shares: the password the user gave at start and the command
// line last asked of the tool. Kept in memory only, never written to disk.
struct ToolSession {
    QString DevicePassword;
    // The command text while the tool is looked for, the full command line once it runs.
    QString ToolCommandLine;
};
