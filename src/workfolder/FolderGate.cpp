#include "workfolder/FolderGate.h"

#include "base/AppError.h"
#include "base/WriteAll.h"
#include "workfolder/FolderEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PlatformNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PlatformNameCase = Qt::CaseSensitive;
#endif

constexpr qint64 ChunkSize = qint64{64} * 1024;

AppError CannotWrite(const QString& name, const QString& why, const QString& notDone) {
    return AppError(QStringLiteral("%1 in the working folder %2, so Blumdrift cannot write a file "
                                   "of that name. %3")
                        .arg(name, why, notDone));
}

AppError WriteFailed(const QString& name, const QString& systemText, const QString& notDone) {
    return AppError(QStringLiteral("%1 could not be written in the working folder: %2. %3")
                        .arg(name, TrimmedSystemText(systemText), notDone));
}

// Whatever stands at the name goes, so that the name can be written anew; a directory stays and
// refuses.
void FreeName(const QString& name, const QString& notDone) {
    const EntryKind kind = EntryAt(name);
    if (kind == EntryKind::Missing)
        return;
    if (kind == EntryKind::Directory)
        throw CannotWrite(name, QStringLiteral("is a folder"), notDone);
    if (!RemoveEntry(name))
        throw CannotWrite(
            name,
            QStringLiteral("cannot be removed (%1)").arg(TrimmedSystemText(LastSystemErrorText())),
            notDone);
}

bool OpenDescriptor(QFile& file, int descriptor, QIODevice::OpenMode mode) {
    if (descriptor < 0)
        return false;
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    CloseDescriptor(descriptor);
    return false;
}

// Copies what is left of `from` into `to`, every write checked.
bool CopyBytes(QFile& from, QFile& to) {
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(ChunkSize);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (!WriteAll(to, chunk))
            return false;
    }
    to.close();
    return to.error() == QFileDevice::NoError;
}

} // namespace

FolderGate::FolderGate() : m_nameCase(PlatformNameCase) {
    const QString probe =
        QStringLiteral("blumdrift name probe %1.tmp").arg(QCoreApplication::applicationPid());
    if (EntryAt(probe) != EntryKind::Missing && !RemoveEntry(probe))
        return;
    const int descriptor = CreateNewPlainFile(probe);
    if (descriptor < 0)
        return;
    CloseDescriptor(descriptor);
    m_nameCase =
        EntryAt(probe.toUpper()) == EntryKind::Missing ? Qt::CaseSensitive : Qt::CaseInsensitive;
    RemoveEntry(probe);
}

QString FolderGate::Path() const {
    return QDir::currentPath();
}

bool FolderGate::SameName(const QString& a, const QString& b) const {
    return a.compare(b, m_nameCase) == 0;
}

QString FolderGate::NameKey(const QString& name) const {
    return m_nameCase == Qt::CaseSensitive ? name : name.toCaseFolded();
}

void FolderGate::CreateFile(QFile& file, const QString& name, const QString& notDone) const {
    FreeName(name, notDone);
    if (!OpenDescriptor(file, CreateNewPlainFile(name),
                        QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("%1 cannot be created in the working folder: %2. %3")
                           .arg(name, TrimmedSystemText(LastSystemErrorText()), notDone));
}

// The save file writes a new file beside the name and renames it over the name, which replaces a
// hard link's name without writing its other names; a symbolic link it would follow, so that goes
// first.
void FolderGate::WriteWhole(const QString& name, const QByteArray& bytes,
                            const QString& notDone) const {
    ClearName(name, notDone);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !WriteAll(file, bytes) || !file.commit())
        throw WriteFailed(name, file.errorString(), notDone);
}

void FolderGate::ClearName(const QString& name, const QString& notDone) const {
    const EntryKind kind = EntryAt(name);
    if (kind != EntryKind::PlainFile)
        FreeName(name, notDone);
}

void FolderGate::OpenForReading(QFile& file, const QString& name) const {
    if (OpenDescriptor(file, OpenPlainFileForReading(name), QIODevice::ReadOnly))
        return;
    // Taken before the look at the name, which may overwrite it.
    const QString why = TrimmedSystemText(LastSystemErrorText());
    switch (EntryAt(name)) {
    case EntryKind::Missing:
        throw AppError(QStringLiteral("%1 is missing from the working folder").arg(name));
    case EntryKind::PlainFile:
    case EntryKind::LinkedFile:
        throw AppError(
            QStringLiteral("%1 cannot be read in the working folder: %2").arg(name, why));
    case EntryKind::Directory:
    case EntryKind::Special:
        break;
    }
    throw AppError(
        QStringLiteral(
            "%1 in the working folder is not a plain file, so Blumdrift does not read it")
            .arg(name));
}

bool FolderGate::Exists(const QString& name) const {
    return EntryAt(name) != EntryKind::Missing;
}

bool FolderGate::IsPlainFile(const QString& name) const {
    const EntryKind kind = EntryAt(name);
    return kind == EntryKind::PlainFile || kind == EntryKind::LinkedFile;
}

bool FolderGate::IsDirectory(const QString& name) const {
    return EntryAt(name) == EntryKind::Directory;
}

bool FolderGate::HasOtherNames(const QString& name) const {
    return EntryAt(name) == EntryKind::LinkedFile;
}

QStringList FolderGate::EntryNames() const {
    return QDir::current().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

QStringList FolderGate::PlainFileNames() const {
    QStringList names = EntryNames();
    names.removeIf([this](const QString& name) { return !IsPlainFile(name); });
    return names;
}

bool FolderGate::Remove(const QString& name) const {
    return EntryAt(name) != EntryKind::Directory && RemoveEntry(name);
}

bool FolderGate::Rename(const QString& from, const QString& to) const {
    return RenameWithoutReplacing(from, to);
}

bool FolderGate::Copy(const QString& from, const QString& to) const {
    QFile source;
    QFile target;
    if (!OpenDescriptor(source, OpenPlainFileForReading(from), QIODevice::ReadOnly))
        return false;
    if (!OpenDescriptor(target, CreateNewPlainFile(to), QIODevice::WriteOnly))
        return false;
    if (CopyBytes(source, target))
        return true;
    target.close();
    RemoveEntry(to);
    return false;
}

bool FolderGate::SameBytes(const QString& a, const QString& b) const {
    QFile first;
    QFile second;
    if (!OpenDescriptor(first, OpenPlainFileForReading(a), QIODevice::ReadOnly) ||
        !OpenDescriptor(second, OpenPlainFileForReading(b), QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(ChunkSize);
        if (chunk.isEmpty() || second.read(chunk.size()) != chunk)
            return false;
    }
    return second.atEnd();
}

qint64 FolderGate::FileSize(const QString& name) const {
    QFile file;
    return OpenDescriptor(file, OpenPlainFileForReading(name), QIODevice::ReadOnly) ? file.size()
                                                                                    : -1;
}

QString FolderGate::FirstFreeName(const QString& pattern, const QString& name) const {
    for (int number = 1;; ++number) {
        QString candidate = pattern.arg(QString::number(number), name);
        if (!Exists(candidate))
            return candidate;
    }
}
