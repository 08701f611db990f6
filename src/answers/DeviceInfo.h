#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The fourth line of the device query's answer, without its line end; empty when the answer
// has fewer lines. Lines end at LF or CR LF.
QByteArray ReadFourthLine(QIODevice& answer);

// "OS Version: 4.5.1.18" from the version field of the fourth line: characters 20 to 26, seven
// hexadecimal digits read as 1, 2, 2 and 2 digits. A piece that is empty or not hexadecimal
// raises "'$<piece>' is not a valid integer value"; the pieces after it are not looked at.
QString OsVersionText(const QByteArray& fourthLine);
