/*
 * Keeps the message alongside its UTF-8 copy, so what() can return a pointer that lasts as long as
 * the error.
 */
#include "base/AppError.h"

#include <utility>

AppError::AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

QString TrimmedSystemText(QString text) {
    // For example, "Access is denied.\r\n" becomes "Access is denied".
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return text;
}
