#pragma once

#include <QFile>
#include <QString>

// Opens the file under the exact bytes its name's text holds (base/LocalText.h): QFile would
// encode the name as UTF-8 and lose each byte of it that is no UTF-8. Writing creates the file or
// empties it.
bool OpenExact(QFile& file, const QString& name, QIODevice::OpenMode mode);
