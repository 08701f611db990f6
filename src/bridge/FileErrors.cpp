/*
 * Picks the short message for a file that would not open. A directory gives "File access denied"
 * and a missing parent folder gives "Path not found". A missing file gives "File not found", but
 * only when reading. Anything else gives "File access denied".
 */
#include "bridge/FileErrors.h"

#include <QDir>
#include <QFileInfo>

AppError FileOpenError(const QString& fileName, bool forWriting) {
    const QFileInfo info(fileName);
    if (info.isDir())
        return AppError(QStringLiteral("File access denied"));
    if (!info.absoluteDir().exists())
        return AppError(QStringLiteral("Path not found"));
    if (!forWriting && !info.exists())
        return AppError(QStringLiteral("File not found"));
    return AppError(QStringLiteral("File access denied"));
}
