#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QFile;

// The one way into the working folder (the process's current directory) for every file the
// program creates, writes, reads, renames, copies or removes there. Anyone can put anything at
// the names the program uses, so the gate:
// - knows the folder's own rule for names: on Windows and on FAT, exFAT or network folders, "a"
//   and "A" are one name; the rule is asked of the file system, not assumed from the platform;
// - writes a name only as a new plain file of its own, after removing a link, hard-linked file or
//   special file standing there; a directory there refuses with an error naming it;
// - reads only plain files, never through a link and never blocking on a FIFO;
// - checks every write, so that a full disk stops the operation instead of leaving a cut file.
class FolderGate {
public:
    // Learns the rule for names of the working folder by writing a probe file there and looking
    // it up under another case; where nothing can be written, the platform's usual rule.
    FolderGate();
    // A folder known to follow this rule.
    explicit FolderGate(Qt::CaseSensitivity nameCase) : m_nameCase(nameCase) {}

    // The working folder's absolute path, for the programs run there.
    QString Path() const;
    Qt::CaseSensitivity NameCase() const { return m_nameCase; }
    bool SameName(const QString& a, const QString& b) const;
    // Equal for two names exactly when they are the same name in this folder.
    QString NameKey(const QString& name) const;

    // Makes the name a new, empty plain file, opened for writing without a buffer so that each
    // write reaches the disk (and fails there) at once. Raises an error that names the file and
    // ends with `notDone` when it cannot.
    void CreateFile(QFile& file, const QString& name, const QString& notDone) const;
    // Writes the name whole or not at all, replacing what was there.
    void WriteWhole(const QString& name, const QByteArray& bytes, const QString& notDone) const;
    // Readies the name for a file that another program writes: whatever is not a plain file of
    // its own goes; a directory refuses.
    void ClearName(const QString& name, const QString& notDone) const;
    // Opens a plain file for reading; raises an error naming the file when there is none.
    void OpenForReading(QFile& file, const QString& name) const;

    // Whether anything stands at the name, a dangling link included.
    bool Exists(const QString& name) const;
    bool IsPlainFile(const QString& name) const;
    bool IsDirectory(const QString& name) const;
    // Whether the file also has other names (hard links).
    bool HasOtherNames(const QString& name) const;
    // Every name in the folder, whatever stands at it.
    QStringList EntryNames() const;
    // The plain files of the folder.
    QStringList PlainFileNames() const;

    // Removes a plain file or a link, never a directory.
    bool Remove(const QString& name) const;
    // Never replaces what stands at `to`.
    bool Rename(const QString& from, const QString& to) const;
    // Copies a plain file to a new name; nothing is left at `to` when the copy fails.
    bool Copy(const QString& from, const QString& to) const;
    bool SameBytes(const QString& a, const QString& b) const;
    // The size of a plain file as the file system has it now; -1 when there is none.
    qint64 FileSize(const QString& name) const;
    // The pattern's "%1" replaced by the first number from 1 and "%2" by the name, such that
    // nothing stands at the result.
    QString FirstFreeName(const QString& pattern, const QString& name) const;

private:
    Qt::CaseSensitivity m_nameCase;
};
