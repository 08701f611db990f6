#pragma once

#include <QString>

// Whether a file of that name lies there; a folder of that name counts as missing.
bool FileIsPresent(const QString& fileName);

// The file of that name in the folder, its name matched without regard to case as the device
// tool's platform does; empty when there is none (a folder of that name does not count).
QString FindFileIgnoringCase(const QString& folder, const QString& fileName);

// Where the platform would find the program named by a command line's first word: ".exe" is
// added to a name without extension; a bare name is looked for in this program's own folder,
// then the working folder, then the folders on PATH. Empty when it is nowhere.
QString LocateProgram(const QString& programWord);
