#pragma once

#include <QByteArray>

class QIODevice;

// The next line of a text file without its end (LF or CR LF); empty at the end of the file.
QByteArray ReadTextLine(QIODevice& file);
