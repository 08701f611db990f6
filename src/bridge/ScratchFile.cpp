/*
 * Clears special files from the program's scratch names and opens those names only as regular
 * files, with one build for Windows and one for other systems. On Windows, reparse points are
 * detected by their attributes and opened as themselves; elsewhere, lstat, O_NOFOLLOW and fstat
 * reject anything but a regular file. Either way the opened descriptor is handed to a QFile that
 * then owns it. CreateScratchFile clears the name before opening it for writing, while
 * OpenScratchFile only opens for reading, so a special file there is refused rather than removed.
 */
#include "bridge/ScratchFile.h"

#include "bridge/FileErrors.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

AppError SpecialFileError(const QString& fileName) {
    return AppError(QStringLiteral("%1 in the working folder is a link or a special file that "
                                   "cannot be removed, so Blumdrift cannot use that name")
                        .arg(fileName));
}

#ifdef Q_OS_WIN

std::wstring WidePath(const QString& fileName) {
    return fileName.toStdWString();
}

void CloseDescriptor(int descriptor) {
    _close(descriptor);
}

// A link, junction or other reparse point is removed itself; what it points to is untouched.
bool RemoveSpecialFile(const QString& fileName) {
    const std::wstring path = WidePath(fileName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing name or a plain file leaves nothing to remove.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    // A directory reparse point, such as a junction, needs RemoveDirectoryW; any other needs
    // DeleteFileW.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str())
                                                   : DeleteFileW(path.c_str());
}

// A reparse point is opened as itself, never followed, and then refused.
int OpenPlainFile(const QString& fileName, bool forWriting) {
    const std::wstring path = WidePath(fileName);
    // CREATE_ALWAYS empties an existing file; FILE_SHARE_DELETE lets the name be deleted while the
    // file is open.
    const HANDLE handle =
        CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    forWriting ? CREATE_ALWAYS : OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info{};
    // A pipe or device is not a disk file; directories and reparse points are refused as well.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(handle);
        return -1;
    }
    // On success the descriptor owns the handle, and closing the descriptor closes the handle.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                           (forWriting ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    // The handle was not taken over, so it is closed here.
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

#else

void CloseDescriptor(int descriptor) {
    close(descriptor);
}

// Directories do not count as special: one left at the name makes the later open fail.
bool IsSpecial(mode_t mode) {
    return S_ISLNK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode);
}

// A symbolic link is removed itself; what it points to is untouched.
bool RemoveSpecialFile(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status {};
    // A name that does not exist makes lstat fail, which counts as already clear.
    if (lstat(path.constData(), &status) != 0 || !IsSpecial(status.st_mode))
        return true;
    return unlink(path.constData()) == 0;
}

// O_NOFOLLOW refuses a link and O_NONBLOCK keeps a FIFO from holding the open; only a regular
// file is kept.
int OpenPlainFile(const QString& fileName, bool forWriting) {
    const QByteArray path = QFile::encodeName(fileName);
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                      (forWriting ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY);
    // 0666 is used only when the file is created, and the umask applies to it.
    const int descriptor = open(path.constData(), flags, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    // A directory can be opened for reading, so fstat must reject it here.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return -1;
    }
    // Plain files never block: the flag was only for the open.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

#endif

void OpenScratch(QFile& file, const QString& fileName, bool forWriting) {
    const int descriptor = OpenPlainFile(fileName, forWriting);
    if (descriptor < 0 ||
        !file.open(descriptor, forWriting ? QIODevice::WriteOnly : QIODevice::ReadOnly,
                   QFileDevice::AutoCloseHandle)) {
        // QFile did not take the descriptor, so it is closed here to avoid a leak.
        if (descriptor >= 0)
            CloseDescriptor(descriptor);
        throw FileOpenError(fileName, forWriting);
    }
}

} // namespace

void ClearScratchName(const QString& fileName) {
    if (!RemoveSpecialFile(fileName))
        throw SpecialFileError(fileName);
}

// Cleared first: a link left at the name would otherwise make the no-follow open fail.
void CreateScratchFile(QFile& file, const QString& fileName) {
    ClearScratchName(fileName);
    OpenScratch(file, fileName, true);
}

void OpenScratchFile(QFile& file, const QString& fileName) {
    OpenScratch(file, fileName, false);
}
