#pragma once

#include <QString>
#include <QtGlobal>

// The program-wide values through which start-up and the operation handlers hand the password,
// the command text and the console's show mode to the tool runner. They live until the process
// ends and are never written to disk.
extern QString DevicePassword;
extern QString ToolCommandLine;
extern QString ConfirmationWord;
extern quint8 ToolShowMode;

inline constexpr quint8 SW_HIDE = 0;
inline constexpr quint16 SW_SHOW = 5;
