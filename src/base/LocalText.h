#pragma once

#include <QByteArrayView>
#include <QString>

// The program's 8-bit text is in the user's code page; ASCII reads the same in all of them.
bool IsAscii(QByteArrayView text);

// The text of 8-bit bytes, decoded cheaply when they are ASCII.
QString FromLocal8Bit(QByteArrayView text);
