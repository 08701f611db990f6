#pragma once

#include <QString>

// What every run of the device tool shares: the password the user gave at start and the command
// line last asked of the tool. Kept in memory only, never written to disk.
struct ToolSession {
    // The fields keep the names the program's design gives them wherever it speaks of them.
    QString DevicePassword;
    // The command text while the tool is looked for, the full command line once it runs.
    QString ToolCommandLine;
};
