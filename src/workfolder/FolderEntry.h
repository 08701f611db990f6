#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The platform's view of the working folder and of one name in it, never through a link: what
// stands at the name itself, not what it points to. Every call answers for the folder the handle
// holds, wherever that folder has moved since it was opened. A call that fails leaves its reason
// for LastEntryError(), to be read before the next call.

// The working folder as the platform holds it: on POSIX a descriptor of the folder itself (the
// `*at` calls), so that a folder renamed, deleted or unmounted cannot send a write elsewhere; on
// Windows its absolute path, handed to the system as a long path.
struct FolderHandle {
    int descriptor = -1;
    // Absolute, as the user would write it.
    QString path;
};

// Opens the folder at the path; nothing and LastEntryError() when it cannot.
std::optional<FolderHandle> OpenFolder(const QString& path);
void CloseFolder(FolderHandle& folder);

enum class EntryKind {
    Missing,
    PlainFile,
    // A plain file that also has other names (hard links): writing it would write them too.
    LinkedFile,
    Directory,
    // A symbolic link, junction or other reparse point, FIFO, socket or device.
    Special,
    // The system would not say (a name too long, permission denied, an I/O error, a file system
    // that is gone): LastEntryError() says why.
    Unknown,
};

// Why the last call failed. Only `missing` ("no such file") means that nothing stands there.
struct EntryError {
    bool missing = false;
    // The name was taken (a rename or create that never replaces).
    bool exists = false;
    // The system's text, as the platform words it.
    QString text;
};
EntryError LastEntryError();

EntryKind EntryAt(const FolderHandle& folder, const QString& name);

// Which file stands at the name as the file system resolves it (on Windows an 8.3 alias reaches
// its long-named file), never through a link: the volume and the file's index on it.
struct FileIdentity {
    quint64 volume = 0;
    quint64 file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityAt(const FolderHandle& folder, const QString& name);
std::optional<FileIdentity> IdentityOfPath(const QString& absolutePath);

// The other name the file system gives the entry (Windows' 8.3 short name, which opens the same
// file); empty where it gives none.
QString ShortNameAt(const FolderHandle& folder, const QString& name);

// Whether the folder's file system can hold a name this long (POSIX: its bytes against the
// folder's NAME_MAX; Windows: its UTF-16 units against the volume's longest component).
bool NameFits(const FolderHandle& folder, const QString& name);

// Every name in the folder, whatever stands at it; false and LastEntryError() when the folder
// cannot be read.
bool ListEntries(const FolderHandle& folder, QStringList& names);

// Removes the entry at the name, never a directory (a link to one is removed itself).
bool RemoveEntry(const FolderHandle& folder, const QString& name);

// Creates the name as a new, empty plain file and opens it for writing; never replaces or follows
// anything already there. A descriptor for QFile::open, or -1.
int CreateNewPlainFile(const FolderHandle& folder, const QString& name);

// Opens the name for reading only if it is a plain file: never through a link and never blocking
// on a FIFO. A descriptor for QFile::open, or -1.
int OpenPlainFileForReading(const FolderHandle& folder, const QString& name);

void CloseDescriptor(int descriptor);

// Renames without ever replacing what stands at the new name; on Windows the rename reaches the
// disk before the call returns.
bool RenameWithoutReplacing(const FolderHandle& folder, const QString& from, const QString& to);

// Renames over whatever plain file stands at the new name, as one step: a reader sees the old file
// or the new one, never a part.
bool ReplaceEntry(const FolderHandle& folder, const QString& from, const QString& to);

// Puts the file's data on stable storage (POSIX fsync, Windows FlushFileBuffers).
bool SyncFile(const FolderHandle& folder, const QString& name);
bool SyncDescriptor(int descriptor);
// Start writing a range of the file's data to the disk, and wait until a range has been written,
// so that the SyncDescriptor at the end of a long write has little left to wait for (Linux); no
// promise of stable storage, and nothing where the system has no such call.
void StartWriteBack(int descriptor, qint64 offset, qint64 length);
void WaitForWriteBack(int descriptor, qint64 offset, qint64 length);
// Puts the folder's entries (names created, renamed or removed) on stable storage: POSIX fsync
// of the folder; on Windows the renames were written through already.
bool SyncFolder(const FolderHandle& folder);

// What a test sees of the calls on the folder, in the order made: "look NAME" (EntryAt,
// IdentityAt), "list", "open NAME", "create NAME", "remove NAME", "rename FROM TO" (ReplaceEntry
// too), "sync NAME", "sync folder". The observer answers 0 to let the call go ahead, or an error
// number of the platform's (errno; on Windows a Win32 error code) that the call then fails with,
// without reaching the system. Off unless a test sets it.
using EntryCallObserver = int (*)(const QString& call);
void ObserveEntryCalls(EntryCallObserver observer);
