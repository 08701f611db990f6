#include "FuzzCheck.h"
#include "answers/ModuleRecords.h"
#include "base/AppError.h"

#include <QBuffer>
#include <algorithm>

namespace {

void CheckRecord(const ModuleRecord& record) {
    Require(record.line.count(';') >= 3 && record.line.endsWith("  KB;"));
    Require(record.line == record.Field(0).toByteArray() + ';' + record.Field(1).toByteArray() +
                               ';' + record.Field(2).toByteArray() + ';');
    Require(!record.Field(0).contains(' ') && !record.Field(1).contains(' '));
}

// Qt's C-locale sort keys compare as C strings, so only the part before a NUL counts.
QByteArray CaseFolded(const QByteArray& record) {
    const QByteArray folded = QString::fromLocal8Bit(record).toCaseFolded().toUtf8();
    const qsizetype nul = folded.indexOf('\0');
    return nul < 0 ? folded : folded.first(nul);
}

QList<QByteArray> Lines(const QList<ModuleRecord>& records) {
    QList<QByteArray> lines;
    for (const ModuleRecord& record : records)
        lines << record.line;
    return lines;
}

void CheckSorting(const QList<ModuleRecord>& parsed) {
    QList<QByteArray> records = Lines(parsed);
    QList<QByteArray> sorted = Lines(SortRecords(parsed, QLocale::c()));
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
    QList<ModuleRecord> records;
    try {
        records = ParseModuleListing(buffer, QLocale::c());
    } catch (const AppError&) {
        return 0;
    }
    for (const ModuleRecord& record : records)
        CheckRecord(record);
    CheckSorting(records);
    return 0;
}
