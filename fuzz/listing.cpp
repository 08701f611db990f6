/*
 * Fuzz target for the module listing: bytes that parse in the C locale must give records made of
 * three fields, and sorting them must keep every record, put them in case-folded order and emit a
 * record file as long as the parsed bytes.
 */
#include "FuzzCheck.h"
#include "answers/ModuleRecords.h"
#include "base/AppError.h"

#include <QBuffer>
#include <algorithm>

namespace {

void CheckRecord(const ModuleList& records, qsizetype record) {
    const QByteArray line = records.Line(record).toByteArray();
    // Each line ends with the size unit and a semicolon, and rejoining the first three fields with
    // semicolons must give the line back; the first two fields hold no blank.
    Require(line.count(';') >= 3 && line.endsWith("  KB;"));
    Require(line == records.Field(record, 0).toByteArray() + ';' +
                        records.Field(record, 1).toByteArray() + ';' +
                        records.Field(record, 2).toByteArray() + ';');
    Require(!records.Field(record, 0).contains(' ') && !records.Field(record, 1).contains(' '));
}

// Qt's C-locale sort keys compare as C strings, so only the part before a NUL counts.
QByteArray CaseFolded(const QByteArray& record) {
    const QByteArray folded = QString::fromLocal8Bit(record).toCaseFolded().toUtf8();
    const qsizetype nul = folded.indexOf('\0');
    return nul < 0 ? folded : folded.first(nul);
}

template <typename List> QList<QByteArray> Lines(const List& records) {
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < records.Count(); ++i)
        lines << records.Line(i).toByteArray();
    return lines;
}

// The sorted record file holds the same records, each with its line end, in folded order.
void CheckSorting(const ModuleList& parsed) {
    QList<QByteArray> records = Lines(parsed);
    const OrderedModuleList sortedList = SortRecords(parsed, QLocale::c());
    QList<QByteArray> sorted = Lines(sortedList);
    QByteArray recordFile;
    RecordFilePieces pieces(sortedList);
    // Pieces are drawn until an empty one marks the end of the file.
    for (QByteArrayView piece; !(piece = pieces()).isEmpty();)
        recordFile += piece;
    Require(recordFile.size() == parsed.Bytes().size());
    Require(recordFile == (sorted.isEmpty() ? QByteArray() : sorted.join("\r\n") + "\r\n"));
    for (qsizetype i = 1; i < sorted.size(); ++i)
        Require(CaseFolded(sorted[i - 1]) <= CaseFolded(sorted[i]));
    // Sorting both lists byte-wise reduces the check to equal contents: no record lost, added or
    // duplicated by the ordered list.
    std::sort(records.begin(), records.end());
    std::sort(sorted.begin(), sorted.end());
    Require(sorted == records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray listing = FuzzBytes(data, size);
    QBuffer buffer(&listing);
    Require(buffer.open(QIODevice::ReadOnly));
    ModuleList records;
    try {
        // Input the parser refuses with AppError has nothing further to check.
        records = ParseModuleListing(buffer, QLocale::c());
    } catch (const AppError&) {
        return 0;
    }
    // Every record must account for at least one CRLF in the kept bytes.
    Require(records.Bytes().count("\r\n") >= records.Count());
    for (qsizetype i = 0; i < records.Count(); ++i)
        CheckRecord(records, i);
    CheckSorting(records);
    return 0;
}
