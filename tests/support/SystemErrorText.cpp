#include "support/SystemErrorText.h"

#include "bridge/ToolRunner.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#endif

namespace {

#ifdef Q_OS_WIN
int ErrorNumber(StartFailure failure) {
    switch (failure) {
    case StartFailure::NotFound:
        return ERROR_FILE_NOT_FOUND;
    case StartFailure::NotExecutable:
        return ERROR_ACCESS_DENIED;
    case StartFailure::NotAProgram:
        break;
    }
    return ERROR_BAD_EXE_FORMAT;
}

QString SystemText(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const QString text = QString::fromWCharArray(buffer, int(length));
    LocalFree(buffer);
    return text;
}
#else
int ErrorNumber(StartFailure failure) {
    switch (failure) {
    case StartFailure::NotFound:
        return ENOENT;
    case StartFailure::NotExecutable:
        return EACCES;
    case StartFailure::NotAProgram:
        break;
    }
    return ENOEXEC;
}

QString SystemText(int code) {
    return qt_error_string(code);
}
#endif

} // namespace

QString ExpectedSystemError(StartFailure failure) {
    const int code = ErrorNumber(failure);
    return QStringLiteral("System Error.  Code: %1.\r\n%2")
        .arg(code)
        .arg(TrimmedSystemText(SystemText(code)));
}
