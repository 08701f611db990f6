#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's 8-bit text is in the user's code page; ASCII reads the same in all of them.
bool IsAscii(QByteArrayView text);

// The text of 8-bit bytes, decoded cheaply when they are ASCII.
QString FromLocal8Bit(QByteArrayView text);

// Text of the user's code page that must go back byte for byte (a module name the tool listed,
// a file name of the working folder). On Windows the ANSI code page's decoding, which every byte
// survives; elsewhere UTF-8, with each byte that is no UTF-8 kept as a code point of its own
// (U+DC80 to U+DCFF), which ToLocal8BitExact turns back into that byte.
QString FromLocal8BitExact(QByteArrayView text);
QByteArray ToLocal8BitExact(QStringView text);
// The text for the user to read: a kept byte shown as the Latin-1 character it would be.
QString ReadableText(QStringView text);
