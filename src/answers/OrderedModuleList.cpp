/*
 * Keeps parsed records and a sorted order over them, and hands the records out in that order to
 * the grid and to the record file. Every read maps a place in the order through m_order to a
 * record number in the ModuleList, so sorting never moves a record. RecordFilePieces walks the
 * same order with AppendRecords, remembering in m_next where the next piece starts, and asks the
 * pacer to let others run between pieces.
 */
#include "answers/OrderedModuleList.h"

#include <limits>

OrderedModuleList::OrderedModuleList(ModuleList records, std::vector<quint32> order)
    : m_records(std::move(records)), m_order(std::move(order)) {
    // The order must hold exactly one entry per record; this is checked only in debug builds.
    Q_ASSERT(qsizetype(m_order.size()) == m_records.Count());
}

QByteArrayView OrderedModuleList::Line(qsizetype place) const {
    // There is no bounds check here: place must lie in 0 to Count() - 1.
    return m_records.Line(m_order[size_t(place)]);
}

QByteArrayView OrderedModuleList::Field(qsizetype place, int field) const {
    return m_records.Field(m_order[size_t(place)], field);
}

qsizetype OrderedModuleList::AppendRecords(qsizetype from, qsizetype size, QByteArray& text) const {
    qsizetype place = from;
    // A piece can pass size by up to one record: with 100-byte records and size 250, the loop
    // appends at 0, 100 and 200 bytes, then stops at 300. A from at or past Count() appends
    // nothing and returns from unchanged.
    for (; place < Count() && text.size() < size; ++place)
        text.append(m_records.LineWithEnd(m_order[size_t(place)]));
    return place;
}

int OrderedModuleList::RowCount() const {
    // Clamped so that a listing longer than int can count still reports a valid row count.
    return int(std::min<qsizetype>(Count(), std::numeric_limits<int>::max()));
}

QString OrderedModuleList::Cell(int row, int column) const {
    if (row < 0 || row >= Count())
        return {};
    return m_records.Cell(m_order[size_t(row)], column);
}

RecordFilePieces::RecordFilePieces(const OrderedModuleList& records)
    : m_records(records), m_pacer(m_none) {}

RecordFilePieces::RecordFilePieces(const OrderedModuleList& records, Pacer& pacer)
    : m_records(records), m_pacer(pacer) {}

QByteArrayView RecordFilePieces::operator()() {
    // Pausing before each piece lets others run between pieces once the slice is over.
    m_pacer.Pause();
    // Kept at its size from piece to piece: truncating frees nothing.
    m_piece.truncate(0);
    m_next = m_records.AppendRecords(m_next, PieceSize, m_piece);
    // After the last piece the writer flushes the file, which cannot be cut short.
    if (m_piece.isEmpty())
        m_pacer.LetOthersRunNow();
    return m_piece;
}
