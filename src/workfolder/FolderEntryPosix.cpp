#include "workfolder/FolderEntry.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Path(const QString& name) {
    return QFile::encodeName(name);
}

} // namespace

EntryKind EntryAt(const QString& name) {
    struct stat status {};
    if (lstat(Path(name).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Special;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Directory;
    if (!S_ISREG(status.st_mode))
        return EntryKind::Special;
    return status.st_nlink > 1 ? EntryKind::LinkedFile : EntryKind::PlainFile;
}

bool RemoveEntry(const QString& name) {
    return unlink(Path(name).constData()) == 0;
}

int CreateNewPlainFile(const QString& name) {
    return open(Path(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// O_NOFOLLOW refuses a link and O_NONBLOCK keeps a FIFO from holding the open; only a plain file
// is kept, and it never blocks, so the flag goes again. Where a file system may answer from a
// cache (FUSE keeps one per spelling of a name that ignores case), the file is asked afresh
// first, so that what another process has just written is what is read.
int OpenPlainFileForReading(const QString& name) {
    const int descriptor =
        open(Path(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
#ifdef Q_OS_LINUX
    struct statx fresh {};
    statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &fresh);
#endif
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        errno = EINVAL;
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
bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = Path(from);
    const QByteArray target = Path(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(source.constData(), target.constData()) == 0)
        return unlink(source.constData()) == 0;
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return false;
    struct stat status {};
    if (lstat(target.constData(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(source.constData(), target.constData()) == 0;
}

QString LastSystemErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
