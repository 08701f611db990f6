#include "support/SystemErrorText.h"

#include "bridge/ToolRunner.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

QString ExpectedSystemError(int code, const QString& textOffWindows) {
#ifdef Q_OS_WIN
    Q_UNUSED(textOffWindows);
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const QString text = TrimmedSystemText(QString::fromWCharArray(buffer, int(length)));
    LocalFree(buffer);
#else
    const QString text = textOffWindows;
#endif
    return QStringLiteral("System Error.  Code: %1.\r\n%2").arg(code).arg(text);
}
