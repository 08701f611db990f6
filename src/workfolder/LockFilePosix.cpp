#include "workfolder/LockFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype MaxText = 4096;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

LockFile::LockFile(const FolderHandle& folder, const QString& name)
    : m_folder(fcntl(folder.descriptor, F_DUPFD_CLOEXEC, 0)), m_name(QFile::encodeName(name)) {
    if (m_folder < 0)
        Failed();
}

LockFile::~LockFile() {
    Close(false);
    if (m_folder >= 0)
        close(m_folder);
}

bool LockFile::Failed() {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

LockFile::Found LockFile::Failed(Found found) {
    Failed();
    return found;
}

LockFile::Found LockFile::Open() {
    Close(false);
    if (m_folder < 0)
        return Found::Failed;
    struct stat found {};
    if (fstatat(m_folder, m_name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return Failed(Found::Failed);
        m_descriptor = openat(m_folder, m_name.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_descriptor < 0)
            return errno == EEXIST ? Found::Changed : Failed(Found::CannotCreate);
        m_writable = true;
        return Found::File;
    }
    if (S_ISLNK(found.st_mode))
        return Found::Link;
    if (S_ISDIR(found.st_mode))
        return Found::Folder;
    if (!S_ISREG(found.st_mode))
        return Found::Special;
    // O_NONBLOCK and O_NOCTTY: should the name become a FIFO or a terminal meanwhile, the open
    // neither waits nor takes it over; the identity check below then sees the change.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    m_writable = true;
    m_descriptor = openat(m_folder, m_name.constData(), O_RDWR | flags);
    if (m_descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        m_writable = false;
        m_descriptor = openat(m_folder, m_name.constData(), O_RDONLY | flags);
        if (m_descriptor < 0 && (errno == EACCES || errno == EPERM))
            return Failed(Found::Closed);
    }
    if (m_descriptor < 0)
        return errno == ENOENT || errno == ELOOP ? Found::Changed : Failed(Found::Failed);
    struct stat opened {};
    if (fstat(m_descriptor, &opened) != 0) {
        const Found failed = Failed(Found::Failed);
        Close(false);
        return failed;
    }
    if (!S_ISREG(opened.st_mode) || !SameFile(found, opened)) {
        Close(false);
        return Found::Changed;
    }
    // A file with other names (a hard link into a backup, or to someone's own file) is never
    // written: its name goes instead, and a new file takes it.
    m_writable = m_writable && opened.st_nlink == 1;
    return Found::File;
}

LockFile::Lock LockFile::TryLock() {
    if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    if (errno == EWOULDBLOCK)
        return Lock::HeldElsewhere;
    Failed();
    return Lock::Failed;
}

std::optional<bool> LockFile::StillAtName() {
    struct stat atName {};
    struct stat opened {};
    if (fstatat(m_folder, m_name.constData(), &atName, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return false;
        Failed();
        return std::nullopt;
    }
    if (fstat(m_descriptor, &opened) != 0) {
        Failed();
        return std::nullopt;
    }
    return SameFile(atName, opened);
}

std::optional<QByteArray> LockFile::Read() {
    QByteArray text(MaxText, Qt::Uninitialized);
    const ssize_t read = pread(m_descriptor, text.data(), size_t(text.size()), 0);
    if (read < 0) {
        Failed();
        return std::nullopt;
    }
    text.truncate(read);
    return text;
}

bool LockFile::Write(const QByteArray& text) {
    // Readable to every account, whatever the umask or the mode of the file taken over, so that
    // another account's start can ask the system whether the lock is held rather than take a file
    // it cannot open for nobody's. A file system without modes keeps its own, and a file of
    // another account's keeps the mode it has; the lock works all the same.
    fchmod(m_descriptor, 0644);
    if (ftruncate(m_descriptor, 0) != 0)
        return Failed();
    for (qsizetype written = 0; written < text.size();) {
        const ssize_t wrote = pwrite(m_descriptor, text.constData() + written,
                                     size_t(text.size() - written), off_t(written));
        if (wrote < 0)
            return Failed();
        written += wrote;
    }
    return true;
}

// The lock is still held while the name goes, so that no other start can take the old file in
// the meantime; the next Open() creates a new one that this account owns.
bool LockFile::MakeWritable() {
    const bool removed = unlinkat(m_folder, m_name.constData(), 0) == 0 || Failed();
    Close(false);
    return removed;
}

bool LockFile::Remove() {
    return unlinkat(m_folder, m_name.constData(), 0) == 0 || Failed();
}

void LockFile::Close(bool remove) {
    if (m_descriptor < 0)
        return;
    if (remove && StillAtName().value_or(false))
        unlinkat(m_folder, m_name.constData(), 0);
    close(m_descriptor);
    m_descriptor = -1;
    m_writable = false;
}

QString LockFile::Owner() {
    struct stat found {};
    if (fstatat(m_folder, m_name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
        return QStringLiteral("another account");
    std::vector<char> buffer(4096);
    struct passwd entry {};
    struct passwd* owner = nullptr;
    if (getpwuid_r(found.st_uid, &entry, buffer.data(), buffer.size(), &owner) == 0 && owner)
        return QString::fromLocal8Bit(owner->pw_name);
    return QStringLiteral("user %1").arg(found.st_uid);
}

QString LockFile::RemoveCommand(const QString& path) {
    return QStringLiteral("sudo rm -- '%1'")
        .arg(QString(path).replace(u'\'', QStringLiteral("'\\''")));
}
