/*
 * Reads one line and drops its LF or CR LF.
 */
#include "base/PlainText.h"

#include <QIODevice>

QByteArray ReadTextLine(QIODevice& file) {
    return WithoutLineEnd(file.readLine()).toByteArray();
}
