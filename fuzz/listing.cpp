#include "FuzzCheck.h"
#include "bridge/AppError.h"
#include "operations/ModuleRecords.h"

#include <QBuffer>
#include <algorithm>

namespace {

void CheckRecord(const QByteArray& record) {
    Require(record.count(';') >= 3 && record.endsWith("  KB;"));
    const QString text = QString::fromLatin1(record);
    const QString fields[] = {RecordField(text, 0).toString(), RecordField(text, 1).toString(),
                              RecordField(text, 2).toString()};
    Require(fields[0] == text.left(text.indexOf(u';')));
    Require(text.startsWith(fields[0] + u';' + fields[1] + u';' + fields[2] + u';'));
}

// Qt's C-locale sort keys compare as C strings, so only the part before a NUL counts.
QByteArray CaseFolded(const QByteArray& record) {
    const QByteArray folded = QString::fromLocal8Bit(record).toCaseFolded().toUtf8();
    const qsizetype nul = folded.indexOf('\0');
    return nul < 0 ? folded : folded.first(nul);
}

void CheckSorting(QList<QByteArray> records) {
    QList<QByteArray> sorted = SortRecords(records, QLocale::c());
    for (qsizetype i = 1; i < sorted.size(); ++i)
        Require(CaseFolded(sorted[i - 1]) <= CaseFolded(sorted[i]));
    std::sort(records.begin(), records.end());
    std::sort(sorted.begin(), sorted.end());
    Require(sorted == records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray listing = FuzzBytes(data, size);
    QBuffer buffer(&listing);
    Require(buffer.open(QIODevice::ReadOnly));
    QList<QByteArray> records;
    try {
        records = ParseModuleListing(buffer, QLocale::c());
    } catch (const AppError&) {
        return 0;
    }
    for (const QByteArray& record : records)
        CheckRecord(record);
    CheckSorting(records);
    return 0;
}
