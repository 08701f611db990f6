#pragma once

#include "answers/ModuleList.h"
#include "answers/Pacer.h"
#include "base/GridRows.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

// The records of a listing in their sorted order, as the grid shows them and the record file
// holds them: read through the order where they were parsed, never copied.
class OrderedModuleList final : public GridRows {
public:
    OrderedModuleList() = default;
    // `order` holds each record's number once, the first record's first.
    OrderedModuleList(ModuleList records, std::vector<quint32> order);

    qsizetype Count() const { return qsizetype(m_order.size()); }
    // The record at this place in the order, without its line end.
    QByteArrayView Line(qsizetype place) const;
    QByteArrayView Field(qsizetype place, int field) const;
    // Appends the records from this place on, each with its line end, until the text holds at
    // least `size` bytes or the records end; answers the place after the last one appended.
    qsizetype AppendRecords(qsizetype from, qsizetype size, QByteArray& text) const;

    int RowCount() const override;
    QString Cell(int row, int column) const override;

private:
    ModuleList m_records;
    std::vector<quint32> m_order;
};

// The record file's bytes a piece at a time, so that it is written without being held whole,
// letting others run now and then between the pieces.
class RecordFilePieces {
public:
    explicit RecordFilePieces(const OrderedModuleList& records);
    RecordFilePieces(const OrderedModuleList& records, Pacer& pacer);
    RecordFilePieces(const RecordFilePieces&) = delete;
    RecordFilePieces& operator=(const RecordFilePieces&) = delete;
    // The next piece, whole records only, valid until the next call; empty after the last.
    QByteArrayView operator()();

private:
    static constexpr qsizetype PieceSize = qsizetype{64} * 1024;

    const OrderedModuleList& m_records;
    Pacer m_none;
    Pacer& m_pacer;
    qsizetype m_next = 0;
    QByteArray m_piece;
};
