/*
 * Runs the reference pipeline through sh and reads back its output file, both relative to the
 * current directory.
 */
#include "ReferenceListing.h"

#include "BenchFolder.h"
#include "RunToEnd.h"

#include <QFile>

namespace {

const QString OutputFileName = QStringLiteral("reference.txt");

// A separator drops itself and the title after it; a heading starts with "Name".
const QString Pipeline = QStringLiteral(
    "LC_ALL=C awk '/^-----/ { skip = 1; next } skip { skip = 0; next } /^Name/ { next } "
    "{ printf \"%s;%s;%d  KB;\\r\\n\", $1, $2, int($3 / 1024 + 0.5) }' %1 "
    "| LC_ALL=%3 sort -f > %2");

} // namespace

bool RunReferenceListing(const QString& locale) {
    // The pipeline rounds sizes to the nearest kilobyte: for example, 1536 bytes gives int(1.5 +
    // 0.5) = 2.
    return RunToEnd(QStringLiteral("sh"),
                    {QStringLiteral("-c"), Pipeline.arg(CaptureFileName, OutputFileName, locale)})
        .has_value();
}

QList<QByteArray> ReferenceRecords() {
    QFile output(OutputFileName);
    if (!output.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> records = output.readAll().split('\n');
    records.removeAll(QByteArray());
    // Drops the CR each awk line ends with, since the split was on LF alone.
    for (QByteArray& record : records)
        record.chop(1);
    return records;
}
