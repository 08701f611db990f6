#include "support/SystemErrorText.h"

#include "tool/ToolRunner.h"

#include <array>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#endif

namespace {

// The system's error number for each failure, in the order StartFailure names them.
#ifdef Q_OS_WIN
constexpr std::array<int, 3> ErrorNumbers{ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
                                          ERROR_BAD_EXE_FORMAT};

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
constexpr std::array<int, 3> ErrorNumbers{ENOENT, EACCES, ENOEXEC};

QString SystemText(int code) {
    return qt_error_string(code);
}
#endif

} // namespace

QString ExpectedStartFailure(StartFailure failure) {
    return QStringLiteral("JavaLoader.exe could not be started: %1.")
        .arg(TrimmedSystemText(SystemText(ErrorNumbers.at(size_t(failure)))));
}
