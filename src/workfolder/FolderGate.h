#pragma once

#include "workfolder/FolderEntry.h"
#include "workfolder/FolderLock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

class QFile;
class UserDialogs;

// The one way into the working folder for every file the program creates, writes, reads, renames,
// copies or removes there. It holds the folder itself from the start, so that a folder renamed,
// deleted or unmounted meanwhile cannot send a write elsewhere, and nothing reads the process's
// current directory. Anyone can put anything at the names the program uses, so the gate:
// - knows the folder's own rule for names: on Windows and on FAT, exFAT or network folders, "a"
//   and "A" are one name; the rule is asked of the file system, not assumed from the platform;
// - writes a name only as a new plain file of its own, after removing a link, hard-linked file or
//   special file standing there; a directory there refuses with an error naming it;
// - reads only plain files, never through a link and never blocking on a FIFO;
// - checks every write, so that a full disk stops the operation instead of leaving a cut file;
// - takes only "no such file" for absent: any other answer of the system raises an error that
//   names the file, gives the system's reason and ends with what was not done (`notDone`).
class FolderGate {
public:
    // Holds the folder and learns its rule for names by writing a probe file there and looking it
    // up under another case; where nothing can be written, the platform's usual rule. Raises an
    // error naming the folder when it cannot be opened.
    explicit FolderGate(const QString& folder);
    // The program's own: the folder's lock is taken first (asking through `dialogs` before taking
    // over another computer's) and held for the gate's life, so that nothing, the probe included,
    // meets another Blumdrift's files. Raises the refusal when another holds the folder.
    FolderGate(const QString& folder, UserDialogs& dialogs);
    // A folder known to follow this rule.
    FolderGate(const QString& folder, Qt::CaseSensitivity nameCase);
    ~FolderGate();
    FolderGate(const FolderGate&) = delete;
    FolderGate& operator=(const FolderGate&) = delete;

    // The working folder's absolute path, for the programs run there and the messages.
    QString Path() const { return m_handle.path; }
    const FolderHandle& Handle() const { return m_handle; }
    Qt::CaseSensitivity NameCase() const { return m_nameCase; }
    bool SameName(const QString& a, const QString& b) const;
    // Equal for two names exactly when they are the same name in this folder.
    QString NameKey(const QString& name) const;

    // Makes the name a new, empty plain file, opened for writing without a buffer so that each
    // write reaches the disk (and fails there) at once.
    void CreateNew(QFile& file, const QString& name, const QString& notDone) const;
    // Writes the name whole or not at all, replacing what was there; the file and its name are on
    // stable storage when it returns.
    void WriteWhole(const QString& name, const QByteArray& bytes, const QString& notDone) const;
    // WriteWhole of the pieces `nextPiece` answers, one after another until it answers an empty
    // one, for a file too large to be held whole; an error it raises leaves the name as it was.
    void WriteInPieces(const QString& name, const std::function<QByteArrayView()>& nextPiece,
                       const QString& notDone) const;
    // Readies the name for a file that another program writes: whatever is not a plain file of
    // its own goes; a directory refuses.
    void ClearUnlessPlainFile(const QString& name, const QString& notDone) const;
    // Opens a plain file for reading; raises an error naming the file when there is none.
    void OpenForReading(QFile& file, const QString& name) const;

    // What stands at the name, a dangling link included; never Unknown (that raises).
    EntryKind Kind(const QString& name, const QString& notDone = {}) const;
    bool Exists(const QString& name, const QString& notDone = {}) const;
    bool IsPlainFile(const QString& name, const QString& notDone = {}) const;
    bool IsDirectory(const QString& name, const QString& notDone = {}) const;
    // Whether the file also has other names (hard links).
    bool HasOtherNames(const QString& name, const QString& notDone = {}) const;
    // Which file the name reaches as the file system resolves it; nothing when none.
    std::optional<FileIdentity> Identity(const QString& name, const QString& notDone = {}) const;
    // The other name the file system gives the entry (Windows' 8.3 alias); empty where none.
    QString ShortName(const QString& name) const;
    // Whether the folder's file system can hold a name this long.
    bool NameFits(const QString& name) const { return ::NameFits(m_handle, name); }
    // Every name in the folder, whatever stands at it.
    QStringList EntryNames(const QString& notDone = {}) const;
    // The plain files of the folder.
    QStringList PlainFileNames(const QString& notDone = {}) const;

    // The changes answer false when the system refuses; LastFailure() then says why.
    // Removes a plain file or a link, never a directory.
    bool Remove(const QString& name) const;
    // Never replaces what stands at `to`.
    bool Rename(const QString& from, const QString& to) const;
    // Copies a plain file to a new name; nothing is left at `to` when the copy fails.
    bool Copy(const QString& from, const QString& to) const;
    QString LastFailure() const { return m_lastFailure; }

    bool SameBytes(const QString& a, const QString& b) const;
    // The size of a plain file as the file system has it now; -1 when there is none.
    qint64 FileSize(const QString& name, const QString& notDone = {}) const;

    // Puts a file's data, and the folder's names, on stable storage; raises an error naming the
    // file when the system cannot.
    void SyncFile(const QString& name, const QString& notDone) const;
    void SyncNames(const QString& notDone) const;

    // The pattern's "%1" replaced by the first number from 1 and "%2" by the name, such that
    // nothing stands at the result.
    QString FirstFreeName(const QString& pattern, const QString& name,
                          const QString& notDone = {}) const;

private:
    FolderGate(const QString& folder, UserDialogs* lockDialogs);
    bool Failed() const;

    FolderHandle m_handle;
    std::optional<FolderLock> m_lock;
    Qt::CaseSensitivity m_nameCase;
    mutable QString m_lastFailure;
};
