/*
 * Opens a file by name. On Windows QFile opens it directly; elsewhere the POSIX open call takes
 * the name's exact local bytes, and QFile then adopts the descriptor.
 */
#include "ExactFile.h"

#ifndef Q_OS_WIN
#include "base/LocalText.h"

#include <fcntl.h>
#include <unistd.h>
#endif

bool OpenExact(QFile& file, const QString& name, QIODevice::OpenMode mode) {
#ifdef Q_OS_WIN
    // The wide file names hold every character.
    file.setFileName(name);
    return file.open(mode);
#else
    // Any mode without WriteOnly opens the file for reading only.
    const int flags = mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    const int descriptor = ::open(ToLocal8BitExact(name).constData(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    // Once QFile has adopted the descriptor it closes it itself; if adoption fails, the descriptor
    // is closed here so it does not leak.
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
#endif
}
