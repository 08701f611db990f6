#include "base/LocalText.h"

#include <algorithm>

bool IsAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

QString FromLocal8Bit(QByteArrayView text) {
    return IsAscii(text) ? QString::fromLatin1(text) : QString::fromLocal8Bit(text);
}

QString FromLocal8BitExact(QByteArrayView text) {
    return QString::fromLocal8Bit(text);
}

QByteArray ToLocal8BitExact(QStringView text) {
    return text.toLocal8Bit();
}

QString ReadableText(QStringView text) {
    return text.toString();
}
