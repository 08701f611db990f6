#pragma once

#include "workfolder/FolderEntry.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The platform's side of the folder's lock: one file at a name in the working folder, opened
// never through a link, and a lock on it that the system drops when the process ends, however it
// ends (flock on POSIX; LockFileEx on Windows, on a byte far past the text so that the text stays
// readable to everyone). A call that fails leaves the system's reason for Error().
class LockFile {
public:
    // Holds a folder of its own (a duplicate of the descriptor on POSIX), so that it does not
    // depend on how long the caller keeps its handle.
    LockFile(const FolderHandle& folder, const QString& name);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    enum class Found {
        // A plain file is open: for writing where this account may write it, else for reading.
        File,
        // The name changed while it was being opened: look again.
        Changed,
        Link,
        Folder,
        Special,
        // A plain file that this account can neither read nor write.
        Closed,
        // Nothing stood at the name and no file could be created there.
        CannotCreate,
        // The system would not say what stands at the name, or would not open it.
        Failed,
    };
    // Opens what stands at the name, or creates a new, empty file where nothing stands.
    Found Open();
    bool Writable() const { return m_writable; }

    enum class Lock { Taken, HeldElsewhere, Failed };
    // Tries once, without waiting.
    Lock TryLock();
    // Whether the name still reaches the open file; nothing when the system would not say.
    std::optional<bool> StillAtName();
    // The file's text, at most a few kilobytes of it.
    std::optional<QByteArray> Read();
    // Replaces the file's text.
    bool Write(const QByteArray& text);

    // For a file this account may not write: removes it, or on Windows takes its read-only mark
    // off, so that the next Open() finds one it can. Closes the file.
    bool MakeWritable();
    // Removes the file at the name, for a file that cannot be opened at all.
    bool Remove();
    // Closes the file and so drops its lock; removes it first, where the name still reaches it.
    void Close(bool remove);

    // The account that owns the file at the name, as the system names it.
    QString Owner();
    // A command an administrator can run to remove the file at that path.
    static QString RemoveCommand(const QString& path);

    QString Error() const { return m_error; }

private:
    // Keep the system's reason for the last failure.
    bool Failed();
    Found Failed(Found found);

#ifdef Q_OS_WIN
    QString m_path;
    // Holds the lock; opened for reading only, so that every reader can open the file while it
    // is held.
    void* m_handle;
    // Opened for writing beside it until the text is written, where this account may write.
    void* m_writer;
#else
    int m_folder;
    QByteArray m_name;
    int m_descriptor = -1;
#endif
    bool m_writable = false;
    QString m_error;
};
