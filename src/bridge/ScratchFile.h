#pragma once

#include <QString>

class QFile;

// The program's own working files (the captures, the record file, the screenshot) live under
// fixed names in the working folder, which anyone can write to. Those names are the program's
// scratch names: whatever special file stands at one (a symbolic link, a FIFO, a socket, a
// device, a reparse point) is removed before the name is written, so that nothing is written
// through a link to somewhere else and nothing blocks on opening.

// Removes a special file standing at the name; raises an error when one stays.
void ClearScratchName(const QString& fileName);

// Opens the file for writing, created or emptied, after clearing its name; raises the file's
// open error when it cannot.
void CreateScratchFile(QFile& file, const QString& fileName);

// Opens a plain file for reading, never through a link and without blocking; raises the file's
// open error when there is none.
void OpenScratchFile(QFile& file, const QString& fileName);
