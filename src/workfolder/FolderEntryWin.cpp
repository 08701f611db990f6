#include "workfolder/FolderEntry.h"

#include "base/WindowsErrorText.h"
#include "workfolder/EntryCallObserver.h"

#include <QDir>
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The entry itself, never the target of a reparse point; a folder opens too.
constexpr DWORD EntryItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

// The failed call's answer, kept until LastEntryError() reads it: Qt's calls in between may
// change the thread's own.
DWORD lastError = ERROR_SUCCESS;

bool Failed(DWORD error = GetLastError()) {
    lastError = error;
    return false;
}

int NoDescriptor(DWORD error = GetLastError()) {
    lastError = error;
    return -1;
}

// Whether the test's observer answered an error for the call, which then fails with it.
bool Refused(QLatin1StringView verb, const QString& name = {}, const QString& other = {}) {
    const int injected = TellEntryCall(verb, name, other);
    if (injected != 0)
        lastError = DWORD(injected);
    return injected != 0;
}

// The path as the system resolves it for any program given that name (a device name reaches the
// device, trailing dots and blanks go), in its long form, to which no limit of 260 characters
// applies.
std::wstring LongPath(const QString& path) {
    const std::wstring given = QDir::toNativeSeparators(path).toStdWString();
    std::wstring full(given.size() + MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
    }
    if (length == 0)
        return given;
    full.resize(length);
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)"))
        return full;
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

QString Joined(const FolderHandle& folder, const QString& name) {
    return folder.path.endsWith(u'/') ? folder.path + name : folder.path + u'/' + name;
}

std::wstring EntryPath(const FolderHandle& folder, const QString& name) {
    return LongPath(Joined(folder, name));
}

// A name such as CON or COM1.cod reaches a device, whatever the folder holds.
bool IsDevice(const std::wstring& path) {
    return path.starts_with(LR"(\\.\)");
}

HANDLE OpenItself(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                       EntryItself, nullptr);
}

// The handle's own file, never the target of a reparse point; a device answers with another type.
bool IsPlainDiskFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

int Descriptor(HANDLE handle, int flags) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor >= 0)
        return descriptor;
    CloseHandle(handle);
    return NoDescriptor(ERROR_TOO_MANY_OPEN_FILES);
}

std::optional<FileIdentity> IdentityOfLongPath(const std::wstring& path) {
    const HANDLE handle = OpenItself(path);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) || Failed();
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (quint64{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool Flush(HANDLE handle) {
    return FlushFileBuffers(handle) || Failed();
}

// A handle of the plain file at the name, never of what a link points to; opening a device might
// act on it (a serial port, a printer), so none is opened.
HANDLE OpenPlainFile(const FolderHandle& folder, const QString& name, DWORD access) {
    if (Refused("open"_L1, name))
        return INVALID_HANDLE_VALUE;
    const std::wstring path = EntryPath(folder, name);
    if (IsDevice(path)) {
        Failed(ERROR_INVALID_FUNCTION);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle =
        CreateFileW(path.c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!IsPlainDiskFile(handle, info)) {
        CloseHandle(handle);
        Failed(ERROR_INVALID_FUNCTION);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

EntryError LastEntryError() {
    return {lastError == ERROR_FILE_NOT_FOUND,
            lastError == ERROR_FILE_EXISTS || lastError == ERROR_ALREADY_EXISTS,
            WindowsErrorText(lastError).trimmed()};
}

std::optional<FolderHandle> OpenFolder(const QString& path) {
    const std::wstring longPath = LongPath(path);
    const DWORD attributes = GetFileAttributesW(longPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Failed();
        return std::nullopt;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Failed(ERROR_DIRECTORY);
        return std::nullopt;
    }
    QString absolute = QString::fromStdWString(longPath);
    if (absolute.startsWith(R"(\\?\UNC\)"_L1))
        absolute = u'\\' + absolute.mid(7);
    else if (absolute.startsWith(R"(\\?\)"_L1))
        absolute = absolute.mid(4);
    absolute = QDir::fromNativeSeparators(absolute);
    // A drive's root keeps its slash: "C:" alone is that drive's current folder.
    if (absolute.endsWith(u'/') && !absolute.endsWith(":/"_L1))
        absolute.chop(1);
    return FolderHandle{-1, absolute};
}

void CloseFolder(FolderHandle& folder) {
    folder = FolderHandle{};
}

EntryKind EntryAt(const FolderHandle& folder, const QString& name) {
    if (Refused("look"_L1, name))
        return lastError == ERROR_FILE_NOT_FOUND ? EntryKind::Missing : EntryKind::Unknown;
    const std::wstring path = EntryPath(folder, name);
    if (IsDevice(path))
        return EntryKind::Special;
    const HANDLE handle = OpenItself(path);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        return lastError == ERROR_FILE_NOT_FOUND ? EntryKind::Missing : EntryKind::Unknown;
    }
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = !disk || GetFileInformationByHandle(handle, &info) || Failed();
    CloseHandle(handle);
    if (!known)
        return EntryKind::Unknown;
    if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return EntryKind::Special;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Directory;
    return info.nNumberOfLinks > 1 ? EntryKind::LinkedFile : EntryKind::PlainFile;
}

std::optional<FileIdentity> IdentityAt(const FolderHandle& folder, const QString& name) {
    if (Refused("look"_L1, name))
        return std::nullopt;
    return IdentityOfLongPath(EntryPath(folder, name));
}

std::optional<FileIdentity> IdentityOfPath(const QString& absolutePath) {
    return IdentityOfLongPath(LongPath(absolutePath));
}

// Wildcards would make the search answer for another file.
QString ShortNameAt(const FolderHandle& folder, const QString& name) {
    const std::wstring path = EntryPath(folder, name);
    if (IsDevice(path) || name.contains(u'*') || name.contains(u'?') || name.contains(u'<') ||
        name.contains(u'>') || name.contains(u'"'))
        return {};
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Failed();
        return {};
    }
    FindClose(search);
    return QString::fromWCharArray(found.cAlternateFileName);
}

// Where the volume will not say, the name is let through for the system to answer for.
bool NameFits(const FolderHandle& folder, const QString& name) {
    const std::wstring path = LongPath(folder.path);
    std::wstring root(path.size() + 1, L'\0');
    DWORD longest = 0;
    if (!GetVolumePathNameW(path.c_str(), root.data(), DWORD(root.size())) ||
        !GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0))
        return true;
    return name.size() <= qsizetype(longest);
}

bool ListEntries(const FolderHandle& folder, QStringList& names) {
    if (Refused("list"_L1))
        return false;
    names.clear();
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(EntryPath(folder, QStringLiteral("*")).c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A drive's empty root holds not even "." and "..".
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || Failed();
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != "."_L1 && name != ".."_L1)
            names.append(name);
    } while (FindNextFileW(search, &found));
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES || Failed();
    FindClose(search);
    return whole;
}

// A link or junction is removed itself; what it points to is untouched. DeleteFileW never removes
// a folder, and answers for one as the system does.
bool RemoveEntry(const FolderHandle& folder, const QString& name) {
    if (Refused("remove"_L1, name))
        return false;
    const std::wstring path = EntryPath(folder, name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveDirectoryW(path.c_str()) || Failed();
    return DeleteFileW(path.c_str()) || Failed();
}

// A device at the name takes it as much as a file would.
int CreateNewPlainFile(const FolderHandle& folder, const QString& name) {
    if (Refused("create"_L1, name))
        return -1;
    const std::wstring path = EntryPath(folder, name);
    if (IsDevice(path))
        return NoDescriptor(ERROR_FILE_EXISTS);
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return NoDescriptor();
    return Descriptor(handle, _O_WRONLY);
}

int OpenPlainFileForReading(const FolderHandle& folder, const QString& name) {
    const HANDLE handle = OpenPlainFile(folder, name, GENERIC_READ);
    return handle == INVALID_HANDLE_VALUE ? -1 : Descriptor(handle, _O_RDONLY);
}

void CloseDescriptor(int descriptor) {
    _close(descriptor);
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken, an 8.3 alias of
// another file included; with MOVEFILE_WRITE_THROUGH it is on the disk when the call returns.
bool RenameWithoutReplacing(const FolderHandle& folder, const QString& from, const QString& to) {
    if (Refused("rename"_L1, from, to))
        return false;
    return MoveFileExW(EntryPath(folder, from).c_str(), EntryPath(folder, to).c_str(),
                       MOVEFILE_WRITE_THROUGH) ||
           Failed();
}

bool ReplaceEntry(const FolderHandle& folder, const QString& from, const QString& to) {
    if (Refused("rename"_L1, from, to))
        return false;
    return MoveFileExW(EntryPath(folder, from).c_str(), EntryPath(folder, to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           Failed();
}

// FlushFileBuffers needs a handle that may write.
bool SyncFile(const FolderHandle& folder, const QString& name) {
    if (Refused("sync"_L1, name))
        return false;
    const HANDLE handle = OpenPlainFile(folder, name, GENERIC_WRITE);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = Flush(handle);
    CloseHandle(handle);
    return flushed;
}

bool SyncDescriptor(int descriptor) {
    const auto handle = descriptor < 0 ? INVALID_HANDLE_VALUE
                                       : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return Failed(ERROR_INVALID_HANDLE);
    return Flush(handle);
}

// Windows has no call that writes a range of a file back, or waits for one.
void StartWriteBack(int descriptor, qint64 offset, qint64 length) {
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(length);
}

void WaitForWriteBack(int descriptor, qint64 offset, qint64 length) {
    Q_UNUSED(descriptor);
    Q_UNUSED(offset);
    Q_UNUSED(length);
}

// Every rename was written through, and a file's flush writes its own entry in the folder too.
bool SyncFolder(const FolderHandle& folder) {
    Q_UNUSED(folder);
    return !Refused("sync folder"_L1);
}
