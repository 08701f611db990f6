#pragma once

#include <QString>

// The names of the files in the working folder that the program and the tool share: the tool
// itself, what the tool writes for the program to read, what the program writes and locks, and
// the help the window opens. Every layer takes them from here.
inline const QString ToolFileName = QStringLiteral("JavaLoader.exe");
inline const QString DeviceInfoCaptureFile = QStringLiteral("dvinfo.tmp");
inline const QString ListingCaptureFile = QStringLiteral("FileListing.tmp");
inline const QString RecordFile = QStringLiteral("FLParsed.tmp");
inline const QString EventLogFile = QStringLiteral("EventLog.log");
inline const QString ScreenShotFile = QStringLiteral("BBScreenShot.bmp");
inline const QString FolderLockFile = QStringLiteral("Blumdrift.lock");
inline const QString HelpFile = QStringLiteral("Blumdrift.chm");
