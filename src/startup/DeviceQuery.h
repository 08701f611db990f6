#pragma once

#include "base/ProgramFiles.h"

#include <QString>

class FolderGate;
class ToolRunner;
class UserDialogs;
struct ToolSession;

// What the program ends with when start-up fails, so that a launcher or script can tell.
inline constexpr int StartupFailureStatus = 1;

// What start-up needs of the main window.
class StartupWindow {
public:
    virtual ~StartupWindow() = default;
    virtual void SetWindowEnabled(bool enabled) = 0;
    virtual void ProcessPendingMessages() = 0;
    virtual void SetOsVersionPanel(const QString& text) = 0;
    // Asks the program to end with this status once control is back in the event loop; the
    // caller goes on.
    virtual void RequestEnd(int exitStatus) = 0;
};

// Asks once for the password that every tool run of the session uses; Cancel gives the empty
// password.
void AskDevicePassword(UserDialogs& dialogs, ToolSession& session);

// The device query that the main window runs at each activation until it has succeeded: the OS
// version into panel 0, or a message and the end of the program when the tool is missing or no
// device answers. True when the device answered.
bool QueryDevice(StartupWindow& window, ToolRunner& runner, UserDialogs& dialogs,
                 const FolderGate& folder);
