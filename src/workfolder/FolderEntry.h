#pragma once

#include <QString>

// The platform's view of one name in the working folder, never through a link: what stands at
// the name itself, not what it points to.

enum class EntryKind {
    Missing,
    PlainFile,
    // A plain file that also has other names (hard links): writing it would write them too.
    LinkedFile,
    Directory,
    // A symbolic link, junction or other reparse point, FIFO, socket or device.
    Special,
};

EntryKind EntryAt(const QString& name);

// Removes the entry at the name, never a directory (a link to one is removed itself).
bool RemoveEntry(const QString& name);

// Creates the name as a new, empty plain file and opens it for writing; never replaces or follows
// anything already there. A descriptor for QFile::open, or -1.
int CreateNewPlainFile(const QString& name);

// Opens the name for reading only if it is a plain file: never through a link and never blocking
// on a FIFO. A descriptor for QFile::open, or -1.
int OpenPlainFileForReading(const QString& name);

void CloseDescriptor(int descriptor);

// Renames without ever replacing what stands at the new name.
bool RenameWithoutReplacing(const QString& from, const QString& to);

// The system's text for the last failure of the calls above, as the platform words it.
QString LastSystemErrorText();
