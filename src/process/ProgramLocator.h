#pragma once

#include <QString>

// Whether a file of that name lies there; a folder of that name counts as missing.
bool FileIsPresent(const QString& fileName);

// What a folder answered when a file was looked for in it.
struct FileSearch {
    // The file's path; empty when the folder holds none of that name.
    QString found;
    // When the system answered anything but "no such file": the folder, or the entry in it, that
    // could not be read, and the system's reason.
    QString unreadable;
    QString reason;
};

// Looks for the file of that name in the folder, its name matched without regard to case as the
// device tool's platform does (a folder of that name does not count). Links are followed, as a
// run of the file would follow them. Only "no such file" means that the folder holds none: a
// folder that is gone, or cannot be listed, is unreadable, and so is an entry the system will not
// say anything of.
FileSearch FindFileIgnoringCase(const QString& folder, const QString& fileName);

// What the user is told of a working folder, or an entry in it, that could not be read: "The
// working folder F cannot be reached: reason", without a full stop.
QString CannotReachText(const QString& folder, const FileSearch& search);

// Where the platform would find the program named by a command line's first word: ".exe" is
// added to a name without extension; a bare name is looked for in this program's own folder,
// then the working folder (where the child starts; this program's current directory when empty),
// then the folders on PATH. Empty when it is nowhere. A working folder that cannot be read raises
// an error naming it; this program's folder and PATH's are passed over then, as the platform's
// own search passes over them.
QString LocateProgram(const QString& programWord, const QString& workingFolder = {});
