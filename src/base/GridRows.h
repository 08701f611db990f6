#pragma once

#include "base/PlainText.h"

#include <QList>
#include <QString>

// A row of the module grid: its three cells of text, in the order the grid shows them.
using GridRow = FieldedRecord<QString>;

// The rows the module grid shows, as both the parsers of the tool's answers and the window know
// them: each turned into text only when the grid paints it or someone reads it, so that a long
// listing costs no text for the rows nobody looks at.
class GridRows {
public:
    virtual ~GridRows() = default;
    virtual int RowCount() const = 0;
    // Column 0 to 2 of a row counted from 0: the exact text, bytes that are no UTF-8 kept.
    virtual QString Cell(int row, int column) const = 0;
};

// Rows already held as text.
class GridRowList final : public GridRows {
public:
    explicit GridRowList(QList<GridRow> rows) : m_rows(std::move(rows)) {}
    int RowCount() const override { return int(m_rows.size()); }
    QString Cell(int row, int column) const override {
        return m_rows.value(row).Field(column).toString();
    }

private:
    QList<GridRow> m_rows;
};
