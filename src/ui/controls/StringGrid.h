#pragma once

#include "base/GridRows.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QTableView>
#include <memory>

// Where a cell is being drawn: the painter with the brush, text colour and font already chosen
// for the cell (highlight colours in the selected row).
struct GridCanvas {
    QPainter& painter;
    QBrush brush;
    QColor textColor;
    QFont font;

    int TextWidth(const QString& text) const;
    // Fills the clip rectangle with the brush (unless it is empty), then writes the text with its
    // top left corner at (x, y), cut off at the clip rectangle.
    void TextRect(const QRect& clip, int x, int y, const QString& text);
};

// The grid's cells as a view over rows held elsewhere: a cell becomes text only when painted or
// asked for, and rows beyond those held are blank.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(int columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QStringList& Heading() const { return m_heading; }
    // A data row's exact text, counted from 0.
    QString Cell(int row, int column) const;
    void Reset(QStringList heading, std::shared_ptr<const GridRows> rows);
    void ResizeRows(int count);

private:
    int m_columns;
    QStringList m_heading;
    std::shared_ptr<const GridRows> m_rows;
    // The rows of m_rows still shown, the first ones; a shrinking row count drops the others.
    int m_heldRows = 0;
    int m_rowCount = 0;
};

// A grid of text cells numbered as a classic string grid numbers them: row 0 is the fixed heading
// row (shown as the table's header, so it can never be selected), rows 1 to RowCount() - 1 are
// the data rows. Whole rows are selected, one at a time.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(int columns, QWidget* parent);

    int RowCount() const;
    void SetRowCount(int rows);
    // A cell's exact text; it is shown as ReadableText shows it.
    QString Cells(int column, int row) const;
    // Replaces the heading and every data row at once; the grid keeps the rows and asks them for
    // the cells it shows.
    void SetAllRows(QStringList heading, std::shared_ptr<const GridRows> rows);

    // The selected row; 0 when no data row is selected.
    int Row() const;
    void SetRow(int row);

Q_SIGNALS:
    // After the default drawing of a cell: the text 2 pixels right of and below the cell's top
    // left corner, on the cell's background.
    void DrawCell(QObject* sender, int column, int row, const QRect& rect, GridCanvas& canvas);

private:
    friend class StringGridDelegate;
    StringGridModel* m_model;
};
