#include "answers/ModuleList.h"

#include "base/LocalText.h"

#include <limits>

void ModuleList::Reserve(qsizetype records, qsizetype bytes) {
    m_records.reserve(size_t(records));
    m_bytes.reserve(bytes);
}

void ModuleList::StartRecord(QByteArrayView name, QByteArrayView version) {
    const qsizetype start = m_bytes.size();
    m_bytes.append(name).append(';');
    const qsizetype secondAt = m_bytes.size();
    m_bytes.append(version).append(';');
    m_records.push_back({start, secondAt, m_bytes.size()});
}

void ModuleList::FinishRecord() {
    m_bytes.append(";\r\n");
}

void ModuleList::Append(QByteArrayView name, QByteArrayView version, QByteArrayView sizeText) {
    StartRecord(name, version);
    m_bytes.append(sizeText);
    FinishRecord();
}

void ModuleList::AppendRecordOf(const ModuleList& other, qsizetype record) {
    const Record& from = other.m_records[size_t(record)];
    const qsizetype start = m_bytes.size();
    m_bytes.append(
        QByteArrayView(other.m_bytes).sliced(from.start, other.End(record) + 2 - from.start));
    m_records.push_back(
        {start, start + (from.secondAt - from.start), start + (from.thirdAt - from.start)});
}

qsizetype ModuleList::End(qsizetype record) const {
    return (size_t(record) + 1 < m_records.size() ? m_records[size_t(record) + 1].start
                                                  : m_bytes.size()) -
           2;
}

QByteArrayView ModuleList::Line(qsizetype record) const {
    const qsizetype start = m_records[size_t(record)].start;
    return QByteArrayView(m_bytes).sliced(start, End(record) - start);
}

QByteArrayView ModuleList::Field(qsizetype record, int field) const {
    if (field < 0 || field > 2)
        return {};
    const Record& at = m_records[size_t(record)];
    const qsizetype starts[] = {at.start, at.secondAt, at.thirdAt, End(record)};
    return QByteArrayView(m_bytes).sliced(starts[field], starts[field + 1] - starts[field] - 1);
}

int ModuleList::RowCount() const {
    return int(std::min<qsizetype>(Count(), std::numeric_limits<int>::max()));
}

QString ModuleList::Cell(int row, int column) const {
    if (row < 0 || row >= Count())
        return {};
    const QByteArrayView field = Field(row, column);
    return column == 0 ? FromLocal8BitExact(field) : FromLocal8Bit(field);
}
