#include "base/WriteAll.h"

#include <QIODevice>

bool WriteAll(QIODevice& output, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = output.write(bytes.data() + done, bytes.size() - done);
        // A write that accepts nothing stops the loop, so a stuck device cannot make it spin
        // forever.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}
