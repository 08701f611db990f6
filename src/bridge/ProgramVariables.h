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

// The show mode of a hidden console window (the value of the Windows SW_HIDE).
inline constexpr quint8 HiddenConsole = 0;

// The application's title: the caption of its error report, of its questions and of its task-bar
// entry.
inline const QString ApplicationTitle = QStringLiteral("Blumdrift");
