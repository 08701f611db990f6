#pragma once

#include "workfolder/FolderEntry.h"

#include <QList>
#include <QStringList>
#include <optional>

// The program's own files and folders where the working folder is the program's folder (a
// portable or installed copy that works where it lies): its executable, the libraries the system
// loads into it from there and the folders its plug-ins load from. None of them may be set aside
// or written for a module's copy.
struct ProgramOwnFiles {
    // As the folder spells them.
    QStringList names;
    // The files at those names, to be compared with whatever file a name reaches (an 8.3 alias
    // reaches its long-named file).
    QList<FileIdentity> identities;
};

// Empty where the program's folder is another; nothing, and LastEntryError(), when the folder
// cannot be told or listed. The folders are compared by identity, not by how they are spelt.
std::optional<ProgramOwnFiles> ProgramOwnFilesIn(const FolderHandle& folder);
