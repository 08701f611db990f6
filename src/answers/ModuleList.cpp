/*
 * Keeps a listing's records in one byte buffer, with a table of field offsets beside it.
 * StartRecord writes the name and the version, each followed by ';', and stores their offsets. The
 * caller then appends the size text to Bytes(), and FinishRecord closes the record with ";\r\n".
 * Because each record ends where the next one starts, nothing else may append to Bytes() between
 * records.
 */
#include "answers/ModuleList.h"

#include "base/LocalText.h"

void ModuleList::Reserve(qsizetype records, qsizetype bytes) {
    m_records.reserve(size_t(records));
    m_bytes.reserve(bytes);
}

void ModuleList::StartRecord(QByteArrayView name, QByteArrayView version) {
    const qsizetype start = m_bytes.size();
    m_bytes.append(name).append(';');
    // These are offsets from the record's start. With name "ab" and version "1.0", secondAt is 3
    // and thirdAt is 7.
    const qsizetype secondAt = m_bytes.size() - start;
    m_bytes.append(version).append(';');
    m_records.push_back({start, quint32(secondAt), quint32(m_bytes.size() - start)});
}

void ModuleList::FinishRecord() {
    m_bytes.append(";\r\n");
}

void ModuleList::Append(QByteArrayView name, QByteArrayView version, QByteArrayView sizeText) {
    StartRecord(name, version);
    m_bytes.append(sizeText);
    FinishRecord();
}

// A record ends at the next record's start, or at the buffer's end for the last one. The minus 2
// steps back over CR LF, leaving the size text's closing ';' at End-1.
qsizetype ModuleList::End(qsizetype record) const {
    return (size_t(record) + 1 < m_records.size() ? m_records[size_t(record) + 1].start
                                                  : m_bytes.size()) -
           2;
}

QByteArrayView ModuleList::Line(qsizetype record) const {
    const qsizetype start = m_records[size_t(record)].start;
    return QByteArrayView(m_bytes).sliced(start, End(record) - start);
}

QByteArrayView ModuleList::LineWithEnd(qsizetype record) const {
    const qsizetype start = m_records[size_t(record)].start;
    return QByteArrayView(m_bytes).sliced(start, End(record) + 2 - start);
}

QByteArrayView ModuleList::Field(qsizetype record, int field) const {
    if (field < 0 || field > 2)
        return {};
    const Record& at = m_records[size_t(record)];
    const qsizetype starts[] = {at.start, at.start + at.secondAt, at.start + at.thirdAt,
                                End(record)};
    // The minus 1 drops the ';' that follows each field, including the size text's one before CR
    // LF.
    return QByteArrayView(m_bytes).sliced(starts[field], starts[field + 1] - starts[field] - 1);
}

QString ModuleList::Cell(qsizetype record, int field) const {
    const QByteArrayView text = Field(record, field);
    return field == 0 ? FromLocal8BitExact(text) : FromLocal8Bit(text);
}
