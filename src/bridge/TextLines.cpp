/*
 * Reads one line and strips a final LF, then a final CR.
 */
#include "bridge/TextLines.h"

#include <QIODevice>

QByteArray ReadTextLine(QIODevice& file) {
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}
