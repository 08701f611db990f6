#pragma once

#include <QString>

// Files of the program's own in the working folder that more than one layer names: what start-up
// writes and locks, and the help that the window opens.
inline const QString DeviceInfoCaptureFile = QStringLiteral("dvinfo.tmp");
inline const QString FolderLockFile = QStringLiteral("Blumdrift.lock");
inline const QString HelpFile = QStringLiteral("Blumdrift.chm");
