/*
 * Asks the system for an error number's text; the buffer the system allocates is freed whether or
 * not any text came back.
 */
#include "base/WindowsErrorText.h"

#include <qt_windows.h>

QString WindowsErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, int(length)) : QString();
    LocalFree(text);
    return message;
}
