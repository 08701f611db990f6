#include "workfolder/FolderEntry.h"

#include "base/LocalText.h"
#include "workfolder/EntryCallObserver.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The error of the last failed call, kept apart from errno, which any later call may change.
int lastError = 0;

QByteArray Bytes(const QString& name) {
    return ToLocal8BitExact(name);
}

bool Failed() {
    lastError = errno;
    return false;
}

int FailedDescriptor() {
    lastError = errno;
    return -1;
}

// Whether the test's observer answered an error for the call, which then fails with it.
bool Refused(QLatin1StringView verb, const QString& name = {}, const QString& other = {}) {
    const int injected = TellEntryCall(verb, name, other);
    if (injected != 0)
        lastError = injected;
    return injected != 0;
}

} // namespace

std::optional<FolderHandle> OpenFolder(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    const int descriptor = open(Bytes(absolute).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        lastError = errno;
        return std::nullopt;
    }
    return FolderHandle{descriptor, absolute};
}

void CloseFolder(FolderHandle& folder) {
    if (folder.descriptor >= 0)
        close(folder.descriptor);
    folder.descriptor = -1;
}

EntryError LastEntryError() {
    return {lastError == ENOENT, lastError == EEXIST,
            QString::fromLocal8Bit(std::strerror(lastError))};
}

EntryKind EntryAt(const FolderHandle& folder, const QString& name) {
    if (Refused("look"_L1, name))
        return lastError == ENOENT ? EntryKind::Missing : EntryKind::Unknown;
    struct stat status {};
    if (fstatat(folder.descriptor, Bytes(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        lastError = errno;
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Unknown;
    }
    if (S_ISDIR(status.st_mode))
        return EntryKind::Directory;
    if (!S_ISREG(status.st_mode))
        return EntryKind::Special;
    return status.st_nlink > 1 ? EntryKind::LinkedFile : EntryKind::PlainFile;
}

std::optional<FileIdentity> IdentityAt(const FolderHandle& folder, const QString& name) {
    if (Refused("look"_L1, name))
        return std::nullopt;
    struct stat status {};
    if (fstatat(folder.descriptor, Bytes(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        lastError = errno;
        return std::nullopt;
    }
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

std::optional<FileIdentity> IdentityOfPath(const QString& absolutePath) {
    struct stat status {};
    if (lstat(Bytes(absolutePath).constData(), &status) != 0) {
        lastError = errno;
        return std::nullopt;
    }
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

bool NameFits(const FolderHandle& folder, const QString& name) {
    const long longest = fpathconf(folder.descriptor, _PC_NAME_MAX);
    return longest < 0 || Bytes(name).size() <= longest;
}

QString ShortNameAt(const FolderHandle&, const QString&) {
    return {};
}

// A descriptor of its own, so that reading the entries leaves the folder's offset alone.
bool ListEntries(const FolderHandle& folder, QStringList& names) {
    if (Refused("list"_L1))
        return false;
    const int descriptor = openat(folder.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Failed();
    DIR* entries = fdopendir(descriptor);
    if (!entries) {
        close(descriptor);
        return Failed();
    }
    names.clear();
    errno = 0;
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.append(FromLocal8BitExact(name));
        errno = 0;
    }
    const int readError = errno;
    closedir(entries);
    if (readError != 0) {
        lastError = readError;
        return false;
    }
    return true;
}

bool RemoveEntry(const FolderHandle& folder, const QString& name) {
    if (Refused("remove"_L1, name))
        return false;
    return unlinkat(folder.descriptor, Bytes(name).constData(), 0) == 0 || Failed();
}

int CreateNewPlainFile(const FolderHandle& folder, const QString& name) {
    if (Refused("create"_L1, name))
        return -1;
    const int descriptor = openat(folder.descriptor, Bytes(name).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return descriptor >= 0 ? descriptor : FailedDescriptor();
}

// O_NOFOLLOW refuses a link and O_NONBLOCK keeps a FIFO from holding the open; only a plain file
// is kept, and it never blocks, so the flag goes again. Where a file system may answer from a
// cache (FUSE keeps one per spelling of a name that ignores case), the file is asked afresh
// first, so that what another process has just written is what is read.
int OpenPlainFileForReading(const FolderHandle& folder, const QString& name) {
    if (Refused("open"_L1, name))
        return -1;
    const int descriptor = openat(folder.descriptor, Bytes(name).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return FailedDescriptor();
#ifdef Q_OS_LINUX
    struct statx fresh {};
    statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &fresh);
#endif
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        lastError = S_ISREG(status.st_mode) ? errno : EINVAL;
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

void CloseDescriptor(int descriptor) {
    close(descriptor);
}

// renameat2 refuses to replace where the file system can; elsewhere (some FUSE and network file
// systems) a hard link to the new name, which fails when the name is taken, then the old name
// goes; where neither works, the name is checked first.
bool RenameWithoutReplacing(const FolderHandle& folder, const QString& from, const QString& to) {
    if (Refused("rename"_L1, from, to))
        return false;
    const int at = folder.descriptor;
    const QByteArray source = Bytes(from);
    const QByteArray target = Bytes(to);
    if (renameat2(at, source.constData(), at, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return Failed();
    if (linkat(at, source.constData(), at, target.constData(), 0) == 0)
        return unlinkat(at, source.constData(), 0) == 0 || Failed();
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return Failed();
    struct stat status {};
    if (fstatat(at, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        lastError = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return Failed();
    return renameat(at, source.constData(), at, target.constData()) == 0 || Failed();
}

bool ReplaceEntry(const FolderHandle& folder, const QString& from, const QString& to) {
    if (Refused("rename"_L1, from, to))
        return false;
    return renameat(folder.descriptor, Bytes(from).constData(), folder.descriptor,
                    Bytes(to).constData()) == 0 ||
           Failed();
}

bool SyncFile(const FolderHandle& folder, const QString& name) {
    if (Refused("sync"_L1, name))
        return false;
    const int descriptor = OpenPlainFileForReading(folder, name);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0 || Failed();
    close(descriptor);
    return synced;
}

bool SyncDescriptor(int descriptor) {
    return fsync(descriptor) == 0 || Failed();
}

void StartWriteBack(int descriptor, qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
    // A hint: its failure leaves the data to the final fsync, which reports any error.
    sync_file_range(descriptor, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

void WaitForWriteBack(int descriptor, qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
    sync_file_range(descriptor, offset, length,
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                        SYNC_FILE_RANGE_WAIT_AFTER);
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

bool SyncFolder(const FolderHandle& folder) {
    if (Refused("sync folder"_L1))
        return false;
    return fsync(folder.descriptor) == 0 || Failed();
}
