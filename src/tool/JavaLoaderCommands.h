#pragma once

#include "base/ProgramFiles.h"

#include <QString>

// The device tool's command set: the two spellings of its command-line prefix and
// the command texts that follow the password.
namespace JavaLoader {

// Prefix of the commands run through RunJavaLoader and of the event-log capture.
inline const QString RunPrefix = QStringLiteral("JavaLoader -u -w");
// Prefix of the device query and the module directory.
inline const QString QueryPrefix = QStringLiteral("javaloader.exe -u -w");

inline const QString SetTime = QStringLiteral("settime");
inline const QString ScreenShot = QStringLiteral("screenshot ") + ScreenShotFile;
inline const QString EventLog = QStringLiteral("eventlog");
inline const QString ClearLog = QStringLiteral("clearlog");
inline const QString DeviceInfo = QStringLiteral("deviceinfo");
inline const QString Dir = QStringLiteral("dir");
inline const QString WipeApps = QStringLiteral("wipe -a");
inline const QString WipeFileSystem = QStringLiteral("wipe -f");
inline const QString ResetToFactory = QStringLiteral("resettofactory");

// The save command starts with a blank, which the tool tolerates: its line has two blanks before
// "save".
QString SaveCommand(const QString& moduleName);
QString EraseCommand(const QString& moduleName);
QString LoadCommand(const QString& path);

// A complete command line: prefix, the password right after "-w", one blank, the command.
QString FullCommandLine(const QString& prefix, const QString& password, const QString& command);

} // namespace JavaLoader
