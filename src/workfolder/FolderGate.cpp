/*
 * Turns the working folder's entry calls into operations that either answer or throw an AppError
 * whose sentence names the entry, the system's reason and, when given, what was not done.
 * Construction opens the folder, can take a lock that may refuse, and then probes whether names
 * differ by case. That answer drives SameName and NameKey. Writes go to a temporary name, are
 * flushed, replace the real name, and then the folder's names are synced. Members that answer bool
 * leave their reason in m_lastFailure. The system's reason lives in one shared last-error slot, so
 * it must be read right after the call that failed.
 */
#include "workfolder/FolderGate.h"

#include "base/AppError.h"
#include "base/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

#ifdef Q_OS_WIN
// Only the starting guess: the probe in the constructor may replace it with what the folder itself
// answers.
constexpr Qt::CaseSensitivity PlatformNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PlatformNameCase = Qt::CaseSensitive;
#endif

// 64 KiB, that is 65536 bytes per read when copying or comparing.
constexpr qint64 ChunkSize = qint64{64} * 1024;

// Far more numbered names than any folder holds; a file system that answers "taken" for every
// one of them is not counted through for ever.
constexpr int FreeNameLimit = 100000;
// How far a long write may run ahead of the disk.
constexpr qint64 WriteBackLead = qint64{4} * 1024 * 1024;

// Reads the last failed entry call's error, so it must come before any other entry call that could
// fail and overwrite it.
QString SystemReason() {
    return TrimmedSystemText(LastEntryError().text);
}

// The sentence, then what was not done when the caller said.
QString Sentence(const QString& text, const QString& notDone) {
    // For example, text "A cannot be read" with notDone "Nothing was saved" gives "A cannot be
    // read. Nothing was saved"; an empty notDone leaves the text alone.
    return notDone.isEmpty() ? text : QStringLiteral("%1. %2").arg(text, notDone);
}

AppError CannotLookAt(const QString& name, const QString& notDone) {
    return AppError(Sentence(QStringLiteral("%1 in the working folder cannot be looked at: %2")
                                 .arg(name, SystemReason()),
                             notDone));
}

AppError CannotWrite(const QString& name, const QString& why, const QString& notDone) {
    return AppError(QStringLiteral("%1 in the working folder %2, so Blumdrift cannot write a file "
                                   "of that name. %3")
                        .arg(name, why, notDone));
}

AppError WriteFailed(const QString& name, const QString& systemText, const QString& notDone) {
    return AppError(QStringLiteral("%1 could not be written in the working folder: %2. %3")
                        .arg(name, TrimmedSystemText(systemText), notDone));
}

// Once opened, the QFile owns the descriptor and closes it; if the open fails, the descriptor is
// closed here. A negative descriptor means the open already failed, and that call's error stays
// readable.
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
    // An empty read with an error stops the copy. The close at the end flushes `to`, and its error
    // after closing decides the answer.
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

FolderHandle OpenedFolder(const QString& folder) {
    std::optional<FolderHandle> handle = OpenFolder(folder);
    if (!handle)
        throw AppError(QStringLiteral("Blumdrift cannot open the working folder %1: %2")
                           .arg(QDir::toNativeSeparators(folder), SystemReason()));
    return *handle;
}

} // namespace

// Without dialogs no lock is taken.
FolderGate::FolderGate(const QString& folder) : FolderGate(folder, nullptr) {}

FolderGate::FolderGate(const QString& folder, UserDialogs& dialogs)
    : FolderGate(folder, &dialogs) {}

FolderGate::FolderGate(const QString& folder, UserDialogs* lockDialogs)
    : FolderGate(folder, PlatformNameCase) {
    // The lock is held on the opened folder before anything is written, and a refusal ends
    // construction with its own sentence.
    if (lockDialogs) {
        m_lock.emplace(m_handle, *lockDialogs);
        if (const QString refusal = m_lock->Refusal(); !refusal.isEmpty())
            throw AppError(refusal);
    }
    const QString probe =
        QStringLiteral("blumdrift name probe %1.tmp").arg(QCoreApplication::applicationPid());
    // The process id keeps two running instances from probing the same name. If a leftover probe
    // cannot go, or the create fails, the platform's guess stays.
    if (EntryAt(m_handle, probe) != EntryKind::Missing && !RemoveEntry(m_handle, probe))
        return;
    const int descriptor = CreateNewPlainFile(m_handle, probe);
    if (descriptor < 0)
        return;
    CloseDescriptor(descriptor);
    // The probe name holds lower-case letters, so its upper-cased spelling differs. Missing means
    // the folder tells the spellings apart; any kind found means the same file answered; Unknown
    // decides nothing.
    switch (EntryAt(m_handle, probe.toUpper())) {
    case EntryKind::Missing:
        m_nameCase = Qt::CaseSensitive;
        break;
    case EntryKind::Unknown:
        break;
    default:
        m_nameCase = Qt::CaseInsensitive;
    }
    // A probe that cannot be removed is left; construction still succeeds.
    RemoveEntry(m_handle, probe);
}

// A folder that cannot be opened throws here, before any body runs.
FolderGate::FolderGate(const QString& folder, Qt::CaseSensitivity nameCase)
    : m_handle(OpenedFolder(folder)), m_nameCase(nameCase) {}

FolderGate::~FolderGate() {
    CloseFolder(m_handle);
}

bool FolderGate::SameName(const QString& a, const QString& b) const {
    return a.compare(b, m_nameCase) == 0;
}

// Gives equal keys exactly where SameName sees equal names: with case ignored, "Readme.TXT" and
// "readme.txt" both give "readme.txt".
QString FolderGate::NameKey(const QString& name) const {
    return m_nameCase == Qt::CaseSensitive ? name : name.toCaseFolded();
}

void FolderGate::CreateNew(QFile& file, const QString& name, const QString& notDone) const {
    ClearUnlessPlainFile(name, notDone);
    // A plain file at the name goes too, since a new-file create refuses a taken name. Kind throws
    // when the entry cannot be looked at.
    if (Kind(name, notDone) != EntryKind::Missing && !Remove(name))
        throw CannotWrite(name, QStringLiteral("cannot be removed (%1)").arg(m_lastFailure),
                          notDone);
    // Unbuffered, so each write reaches the descriptor at once rather than waiting in QFile.
    if (!OpenDescriptor(file, CreateNewPlainFile(m_handle, name),
                        QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("%1 cannot be created in the working folder: %2. %3")
                           .arg(name, SystemReason(), notDone));
}

void FolderGate::WriteWhole(const QString& name, const QByteArray& bytes,
                            const QString& notDone) const {
    bool given = false;
    // The bytes are handed over once, then an empty view ends the loop; empty bytes end it at once
    // and leave an empty file.
    WriteInPieces(
        name,
        [&]() { return std::exchange(given, true) ? QByteArrayView() : QByteArrayView(bytes); },
        notDone);
}

// Written beside the name and renamed over it, which replaces a hard link's name without writing
// its other names; the data reaches the disk before the rename, and the rename before the return.
void FolderGate::WriteInPieces(const QString& name,
                               const std::function<QByteArrayView()>& nextPiece,
                               const QString& notDone) const {
    // Checked first, so a folder at the name refuses before any temporary is written.
    ClearUnlessPlainFile(name, notDone);
    // For example, "notes.txt" in process 4321 is written as "notes.txt.4321.new".
    const QString temporary =
        QStringLiteral("%1.%2.new").arg(name).arg(QCoreApplication::applicationPid());
    QFile file;
    CreateNew(file, temporary, notDone);
    bool written = true;
    qint64 offset = 0;
    qint64 waited = 0;
    try {
        // Each piece starts on its way to the disk as the next is made, and the write keeps at
        // most a few megabytes ahead of the disk, waiting in short steps between pieces (which
        // let the window answer), so that the flush at the end, during which it cannot, has
        // little left to wait for.
        for (QByteArrayView piece; written && !(piece = nextPiece()).isEmpty();) {
            written = WriteAll(file, piece);
            if (!written)
                break;
            StartWriteBack(file.handle(), offset, piece.size());
            offset += piece.size();
            // With 4 MiB of lead and 1 MiB pieces: after the fifth piece the offset is 5 MiB and
            // waited is 0, so [0, 1 MiB) is waited for and waited becomes 1 MiB. After the sixth,
            // [1, 2) is waited for. On Windows both calls do nothing.
            if (offset - waited > WriteBackLead) {
                WaitForWriteBack(file.handle(), waited, offset - WriteBackLead - waited);
                waited = offset - WriteBackLead;
            }
        }
    } catch (...) {
        // An exception from the piece source or the write still leaves no temporary behind.
        file.close();
        Remove(temporary);
        throw;
    }
    // The flush comes before the rename, so the new name never points at data still in memory.
    written = written && SyncDescriptor(file.handle());
    // The file's own error text is read before closing; where it is empty, the entry error is used
    // instead.
    const QString why = written ? QString() : file.errorString();
    file.close();
    if (!written) {
        Remove(temporary);
        throw WriteFailed(name, why.isEmpty() ? SystemReason() : why, notDone);
    }
    if (!ReplaceEntry(m_handle, temporary, name)) {
        // Taken before Remove, whose own failure could overwrite it.
        const QString reason = SystemReason();
        Remove(temporary);
        throw WriteFailed(name, reason, notDone);
    }
    // Makes the rename last. On Windows renames are written through, so this only consults the
    // call observer.
    SyncNames(notDone);
}

// Whatever stands at the name goes, so that the name can be written anew; a plain file of its
// own stays for the writer to replace, and a directory refuses.
void FolderGate::ClearUnlessPlainFile(const QString& name, const QString& notDone) const {
    const EntryKind kind = Kind(name, notDone);
    // A plain file with one name stays for the writer to replace. A linked file is removed by name
    // only, so its other names keep their data.
    if (kind == EntryKind::Missing || kind == EntryKind::PlainFile)
        return;
    if (kind == EntryKind::Directory)
        throw CannotWrite(name, QStringLiteral("is a folder"), notDone);
    if (!Remove(name))
        throw CannotWrite(name, QStringLiteral("cannot be removed (%1)").arg(m_lastFailure),
                          notDone);
}

void FolderGate::OpenForReading(QFile& file, const QString& name) const {
    // The kind is looked at only after the open fails, and only to choose the message.
    if (OpenDescriptor(file, OpenPlainFileForReading(m_handle, name), QIODevice::ReadOnly))
        return;
    // Taken before the look at the name, which may overwrite it.
    const QString why = SystemReason();
    // Directory and Special fall through to the "not a plain file" sentence after the switch.
    switch (EntryAt(m_handle, name)) {
    case EntryKind::Missing:
        throw AppError(QStringLiteral("%1 is missing from the working folder").arg(name));
    case EntryKind::PlainFile:
    case EntryKind::LinkedFile:
    case EntryKind::Unknown:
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

EntryKind FolderGate::Kind(const QString& name, const QString& notDone) const {
    const EntryKind kind = EntryAt(m_handle, name);
    // Callers therefore only ever see a kind the system actually answered.
    if (kind == EntryKind::Unknown)
        throw CannotLookAt(name, notDone);
    return kind;
}

bool FolderGate::Exists(const QString& name, const QString& notDone) const {
    return Kind(name, notDone) != EntryKind::Missing;
}

bool FolderGate::IsPlainFile(const QString& name, const QString& notDone) const {
    const EntryKind kind = Kind(name, notDone);
    return kind == EntryKind::PlainFile || kind == EntryKind::LinkedFile;
}

bool FolderGate::IsDirectory(const QString& name, const QString& notDone) const {
    return Kind(name, notDone) == EntryKind::Directory;
}

bool FolderGate::HasOtherNames(const QString& name, const QString& notDone) const {
    return Kind(name, notDone) == EntryKind::LinkedFile;
}

std::optional<FileIdentity> FolderGate::Identity(const QString& name,
                                                 const QString& notDone) const {
    std::optional<FileIdentity> identity = IdentityAt(m_handle, name);
    // A missing entry answers with no identity; any other failure throws.
    if (!identity && !LastEntryError().missing)
        throw CannotLookAt(name, notDone);
    return identity;
}

QString FolderGate::ShortName(const QString& name) const {
    // An empty string when there is no short alias or the search fails; this never throws.
    return ShortNameAt(m_handle, name);
}

QStringList FolderGate::EntryNames(const QString& notDone) const {
    QStringList names;
    if (!ListEntries(m_handle, names))
        throw AppError(Sentence(QStringLiteral("The working folder %1 cannot be read: %2")
                                    .arg(QDir::toNativeSeparators(Path()), SystemReason()),
                                notDone));
    return names;
}

QStringList FolderGate::PlainFileNames(const QString& notDone) const {
    QStringList names = EntryNames(notDone);
    // Each name is looked at again, so an entry that cannot be looked at throws partway through.
    // Linked files count as plain.
    names.removeIf([&](const QString& name) { return !IsPlainFile(name, notDone); });
    return names;
}

bool FolderGate::Failed() const {
    // The reason is stored for messages such as "cannot be removed (...)"; returning false lets
    // callers write `call() || Failed()`.
    m_lastFailure = SystemReason();
    return false;
}

bool FolderGate::Remove(const QString& name) const {
    const EntryKind kind = EntryAt(m_handle, name);
    // A folder is refused without asking the system, with a reason that reads well inside "cannot
    // be removed (it is a folder)".
    if (kind == EntryKind::Directory) {
        m_lastFailure = QStringLiteral("it is a folder");
        return false;
    }
    return RemoveEntry(m_handle, name) || Failed();
}

bool FolderGate::Rename(const QString& from, const QString& to) const {
    // Fails when `to` is already taken; nothing is replaced.
    return RenameWithoutReplacing(m_handle, from, to) || Failed();
}

bool FolderGate::Copy(const QString& from, const QString& to) const {
    QFile source;
    QFile target;
    // The target is created new, so an existing `to` makes the copy fail.
    if (!OpenDescriptor(source, OpenPlainFileForReading(m_handle, from), QIODevice::ReadOnly) ||
        !OpenDescriptor(target, CreateNewPlainFile(m_handle, to), QIODevice::WriteOnly))
        return Failed();
    if (CopyBytes(source, target))
        return true;
    // The partial copy is closed and removed, keeping the target's error text as the reason.
    m_lastFailure = TrimmedSystemText(target.errorString());
    target.close();
    RemoveEntry(m_handle, to);
    return false;
}

bool FolderGate::SameBytes(const QString& a, const QString& b) const {
    QFile first;
    QFile second;
    // A file that will not open answers false just as different bytes do; differing sizes answer
    // false before any read.
    if (!OpenDescriptor(first, OpenPlainFileForReading(m_handle, a), QIODevice::ReadOnly) ||
        !OpenDescriptor(second, OpenPlainFileForReading(m_handle, b), QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(ChunkSize);
        if (chunk.isEmpty() || second.read(chunk.size()) != chunk)
            return false;
    }
    return second.atEnd();
}

qint64 FolderGate::FileSize(const QString& name, const QString& notDone) const {
    QFile file;
    if (OpenDescriptor(file, OpenPlainFileForReading(m_handle, name), QIODevice::ReadOnly))
        return file.size();
    // -1 stands for a missing entry; an entry that exists but will not open throws.
    if (Kind(name, notDone) == EntryKind::Missing)
        return -1;
    // A plain file that the system will not open is no copy anyone can rely on.
    throw AppError(Sentence(
        QStringLiteral("%1 cannot be read in the working folder: %2").arg(name, SystemReason()),
        notDone));
}

void FolderGate::SyncFile(const QString& name, const QString& notDone) const {
    if (!::SyncFile(m_handle, name))
        throw AppError(Sentence(
            QStringLiteral("%1 could not be flushed to the disk: %2").arg(name, SystemReason()),
            notDone));
}

void FolderGate::SyncNames(const QString& notDone) const {
    if (!SyncFolder(m_handle))
        throw AppError(Sentence(QStringLiteral("The names in the working folder %1 could not be "
                                               "flushed to the disk: %2")
                                    .arg(QDir::toNativeSeparators(Path()), SystemReason()),
                                notDone));
}

QString FolderGate::FirstFreeName(const QString& pattern, const QString& name,
                                  const QString& notDone) const {
    for (int number = 1; number <= FreeNameLimit; ++number) {
        // The pattern takes the number as %1 and the name as %2: pattern "%2.%1.bak" with name
        // "notes" tries "notes.1.bak", then "notes.2.bak", and so on.
        QString candidate = pattern.arg(QString::number(number), name);
        // Asked first: some systems answer a look-up of a name too long as "not found".
        if (!NameFits(candidate))
            throw AppError(Sentence(QStringLiteral("%1 is a longer name than the working "
                                                   "folder's file system holds")
                                        .arg(candidate),
                                    notDone));
        if (!Exists(candidate, notDone))
            return candidate;
    }
    // The message shows "N" where the number would stand.
    throw AppError(Sentence(QStringLiteral("The working folder holds no free name of the form "
                                           "\"%1\" up to number %2")
                                .arg(pattern.arg(QStringLiteral("N"), name))
                                .arg(FreeNameLimit),
                            notDone));
}
