/*
 * The Windows side of LockFile. It works through a long path, not a folder handle. Open inspects
 * the name's attributes and keeps a read handle, m_handle, that carries the lock, and where
 * possible a separate write handle, m_writer, that reaches the same file. It compares file
 * identities (volume serial and file index) at each step to notice a name replaced meanwhile. The
 * lock is LockFileEx on one byte far past the text, taken and released through the same OVERLAPPED
 * offset. Write spends m_writer, and Close drops the writer, optionally deletes the name, then
 * unlocks and closes m_handle.
 */
#include "workfolder/LockFile.h"

#include "base/WindowsErrorText.h"

#include <QDir>
#include <aclapi.h>
#include <qt_windows.h>
#include <sddl.h>

namespace {

// Every handle shares read, write and delete, so other starts can open and read the file while it
// is held. Exclusion comes only from the byte lock, and the delete share lets the name go while
// handles stay open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD MaxText = 4096;
// The byte locked: far past any text, so that reading the text never meets the lock.
constexpr DWORD LockedByteHigh = 0x7fffffff;

// A long path, so that a folder deep in the tree is no different.
QString SystemPath(const QString& folder, const QString& name) {
    // cleanPath runs first because the system applies no "." or ".." handling to paths after the
    // "\\?\" prefix. E.g. "\\server\share\w" becomes "\\?\UNC\server\share\w", and "C:\w" becomes
    // "\\?\C:\w".
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).filePath(name)));
    if (path.startsWith(QStringLiteral("\\\\?\\")))
        return path;
    if (path.startsWith(QStringLiteral("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + path.mid(2);
    return QStringLiteral("\\\\?\\") + path;
}

// The pointer lives only as long as the QString; callers pass the m_path member.
const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Two handles reach the same file exactly when volume serial and both halves of the file index
// agree.
struct Identity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

std::optional<Identity> IdentityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// LockedByteHigh is the high half of the offset, so the locked byte lies LockedByteHigh times 2^32
// bytes in.
OVERLAPPED LockedByte() {
    OVERLAPPED at{};
    at.OffsetHigh = LockedByteHigh;
    return at;
}

} // namespace

LockFile::LockFile(const FolderHandle& folder, const QString& name)
    : m_path(SystemPath(folder.path, name)), m_handle(INVALID_HANDLE_VALUE),
      m_writer(INVALID_HANDLE_VALUE) {}

LockFile::~LockFile() {
    Close(false);
}

bool LockFile::Failed() {
    m_error = WindowsErrorText(GetLastError()).trimmed();
    return false;
}

LockFile::Found LockFile::Failed(Found found) {
    Failed();
    return found;
}

LockFile::Found LockFile::Open() {
    Close(false);
    // A name that is not there, in either form of "not found", leads to creating the file; any
    // other failure to read the attributes refuses.
    const DWORD attributes = GetFileAttributesW(Wide(m_path));
    const bool missing = attributes == INVALID_FILE_ATTRIBUTES;
    if (const DWORD error = missing ? GetLastError() : ERROR_SUCCESS;
        missing && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        return Failed(Found::Failed);
    if (!missing && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Found::Link;
    if (!missing && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Found::Folder;
    // CREATE_NEW makes a file that appears between the look and the create fail with
    // ERROR_FILE_EXISTS, which becomes Changed. FILE_FLAG_OPEN_REPARSE_POINT opens a link itself,
    // never its target.
    m_handle = CreateFileW(Wide(m_path), GENERIC_READ, ShareAll, nullptr,
                           missing ? CREATE_NEW : OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (missing)
            return error == ERROR_FILE_EXISTS ? Found::Changed : Failed(Found::CannotCreate);
        if (error == ERROR_FILE_NOT_FOUND)
            return Found::Changed;
        return Failed(error == ERROR_ACCESS_DENIED ? Found::Closed : Found::Failed);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle, not the earlier look, decides: a pipe or device, or a link or directory put
    // there meanwhile, is closed and reported as Changed.
    if (GetFileType(m_handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(m_handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        Close(false);
        return Found::Changed;
    }
    // Denied for a read-only file, or one this account may not write.
    m_writer = CreateFileW(Wide(m_path), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Access denied is not a failure: m_writer stays invalid and the file is treated as read-only
    // for this account.
    if (const DWORD error = GetLastError();
        m_writer == INVALID_HANDLE_VALUE && error != ERROR_ACCESS_DENIED) {
        const Found failed = error == ERROR_FILE_NOT_FOUND ? Found::Changed : Failed(Found::Failed);
        Close(false);
        return failed;
    }
    // A file with other names (a hard link into a backup, or to someone's own file) is never
    // written: its name goes instead, and a new file takes it.
    if (m_writer != INVALID_HANDLE_VALUE && info.nNumberOfLinks > 1) {
        CloseHandle(m_writer);
        m_writer = INVALID_HANDLE_VALUE;
    }
    m_writable = m_writer != INVALID_HANDLE_VALUE;
    const std::optional<Identity> written = m_writable ? IdentityOf(m_writer) : std::nullopt;
    // The write handle was opened by name in a separate step, so it must reach the file that
    // m_handle holds. A file removed and recreated between the two opens has a different index and
    // gives Changed.
    if (m_writable && (!written || written != IdentityOf(m_handle))) {
        Close(false);
        return Found::Changed;
    }
    return Found::File;
}

LockFile::Lock LockFile::TryLock() {
    OVERLAPPED at = LockedByte();
    // The call is exclusive and fails at once rather than waiting. ERROR_LOCK_VIOLATION means
    // another handle already holds the byte.
    if (LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Lock::Taken;
    if (GetLastError() == ERROR_LOCK_VIOLATION)
        return Lock::HeldElsewhere;
    Failed();
    return Lock::Failed;
}

std::optional<bool> LockFile::StillAtName() {
    // Attribute access with backup semantics opens whatever stands at the name, a directory
    // included, whose identity then differs. Only not found counts as absent.
    const HANDLE atName =
        CreateFileW(Wide(m_path), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (atName == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return false;
        Failed();
        return std::nullopt;
    }
    const std::optional<Identity> named = IdentityOf(atName);
    if (!named)
        Failed();
    CloseHandle(atName);
    if (!named)
        return std::nullopt;
    const std::optional<Identity> opened = IdentityOf(m_handle);
    if (!opened) {
        Failed();
        return std::nullopt;
    }
    return *named == *opened;
}

std::optional<QByteArray> LockFile::Read() {
    QByteArray text(MaxText, Qt::Uninitialized);
    OVERLAPPED start{};
    DWORD read = 0;
    // The read starts at offset 0 whatever the file pointer; ERROR_HANDLE_EOF counts as an empty
    // text, and text past MaxText is cut.
    if (!ReadFile(m_handle, text.data(), MaxText, &read, &start) &&
        GetLastError() != ERROR_HANDLE_EOF) {
        Failed();
        return std::nullopt;
    }
    text.truncate(read);
    return text;
}

bool LockFile::Write(const QByteArray& text) {
    OVERLAPPED start{};
    DWORD written = 0;
    LARGE_INTEGER end{};
    end.QuadPart = text.size();
    // The file's end is set to the text's size, so an older, longer text is cut, e.g. 60 old bytes
    // and 40 new leave 40.
    const bool done =
        (WriteFile(m_writer, text.constData(), DWORD(text.size()), &written, &start) &&
         written == DWORD(text.size()) && SetFilePointerEx(m_writer, end, nullptr, FILE_BEGIN) &&
         SetEndOfFile(m_writer)) ||
        Failed();
    // The writer is closed however the write went; the lock stays on m_handle.
    CloseHandle(m_writer);
    m_writer = INVALID_HANDLE_VALUE;
    return done;
}

// Still holding the lock: the read-only mark comes off (as `attrib -r` takes it off), or the file
// goes, before any other start can take it.
bool LockFile::MakeWritable() {
    BY_HANDLE_FILE_INFORMATION info{};
    bool done = false;
    // The read-only mark is cleared only on a file with a single name. E.g. READONLY|ARCHIVE
    // becomes ARCHIVE, and READONLY alone becomes FILE_ATTRIBUTE_NORMAL, since no attributes at
    // all is passed as that.
    if (GetFileInformationByHandle(m_handle, &info) && info.nNumberOfLinks == 1 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        const DWORD attributes = info.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
        done = SetFileAttributesW(Wide(m_path), attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
    }
    // When clearing the mark is not possible or fails, the file is deleted instead.
    done = done || DeleteFileW(Wide(m_path)) || Failed();
    Close(false);
    return done;
}

bool LockFile::Remove() {
    return DeleteFileW(Wide(m_path)) || Failed();
}

// The name goes while the lock is held; the file with it once the handle is closed.
void LockFile::Close(bool remove) {
    if (m_writer != INVALID_HANDLE_VALUE)
        CloseHandle(m_writer);
    m_writer = INVALID_HANDLE_VALUE;
    if (m_handle == INVALID_HANDLE_VALUE)
        return;
    // The name is deleted only while it still reaches this file, so a file another start has put
    // there is left alone.
    if (remove && StillAtName().value_or(false))
        DeleteFileW(Wide(m_path));
    OVERLAPPED at = LockedByte();
    // The same byte that TryLock locked is unlocked, before the handle goes.
    UnlockFileEx(m_handle, 0, 1, 0, &at);
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_writable = false;
}

QString LockFile::Owner() {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    QString name = QStringLiteral("another account");
    // owner points into descriptor, which is freed only after the name has been looked up.
    if (GetNamedSecurityInfoW(Wide(m_path), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return name;
    wchar_t account[256];
    wchar_t domain[256];
    DWORD accountLength = 256;
    DWORD domainLength = 256;
    SID_NAME_USE use{};
    wchar_t* sid = nullptr;
    // An account with a domain becomes "domain\account". When the lookup fails, e.g. for a deleted
    // account, the SID's string form names it.
    if (LookupAccountSidW(nullptr, owner, account, &accountLength, domain, &domainLength, &use))
        name = domainLength > 0
                   ? QString::fromWCharArray(domain) + u'\\' + QString::fromWCharArray(account)
                   : QString::fromWCharArray(account);
    else if (ConvertSidToStringSidW(owner, &sid)) {
        name = QString::fromWCharArray(sid);
        LocalFree(sid);
    }
    LocalFree(descriptor);
    return name;
}

QString LockFile::RemoveCommand(const QString& path) {
    // /f makes del remove a read-only file too.
    return QStringLiteral("del /f \"%1\"").arg(path);
}
