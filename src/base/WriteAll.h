#pragma once

#include <QByteArrayView>

class QIODevice;

// Writes all the bytes, or fails with the device's error set. A file's write that fills the disk
// part-way returns the part written and sets no error; the write of the rest then fails with the
// system's reason, which the caller reads from the device's errorString().
bool WriteAll(QIODevice& output, QByteArrayView bytes);
