#include "workfolder/FolderEntry.h"

#include "base/WindowsErrorText.h"

#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#include <string>

namespace {

std::wstring Path(const QString& name) {
    return name.toStdWString();
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle's own file, never the target of a reparse point; a device answers with another type.
bool IsPlainDiskFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
}

int Descriptor(HANDLE handle, int flags) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

} // namespace

EntryKind EntryAt(const QString& name) {
    const std::wstring path = Path(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                              : EntryKind::Special;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryKind::Special;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Directory;
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return EntryKind::PlainFile;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool plain = IsPlainDiskFile(handle, info);
    CloseHandle(handle);
    if (!plain)
        return EntryKind::Special;
    return info.nNumberOfLinks > 1 ? EntryKind::LinkedFile : EntryKind::PlainFile;
}

// A link or junction is removed itself; what it points to is untouched.
bool RemoveEntry(const QString& name) {
    const std::wstring path = Path(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && RemoveDirectoryW(path.c_str());
    return DeleteFileW(path.c_str());
}

int CreateNewPlainFile(const QString& name) {
    const HANDLE handle =
        CreateFileW(Path(name).c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    return Descriptor(handle, _O_WRONLY);
}

int OpenPlainFileForReading(const QString& name) {
    const HANDLE handle =
        CreateFileW(Path(name).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!IsPlainDiskFile(handle, info)) {
        CloseHandle(handle);
        SetLastError(ERROR_INVALID_FUNCTION);
        return -1;
    }
    return Descriptor(handle, _O_RDONLY);
}

void CloseDescriptor(int descriptor) {
    _close(descriptor);
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken.
bool RenameWithoutReplacing(const QString& from, const QString& to) {
    return MoveFileExW(Path(from).c_str(), Path(to).c_str(), 0);
}

QString LastSystemErrorText() {
    return WindowsErrorText(GetLastError()).trimmed();
}
