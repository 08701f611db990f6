/*
 * Shows rows held in a shared GridRows as a read-only table. The model makes cell text only when
 * asked, and the delegate paints each cell and then signals DrawCell with a canvas. StringGrid
 * converts between classic numbering, where row 0 is the heading, and the model's rows counted
 * from 0.
 */
#include "ui/controls/StringGrid.h"

#include "base/LocalText.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

int GridCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(font).horizontalAdvance(text);
}

void GridCanvas::TextRect(const QRect& clip, int x, int y, const QString& text) {
    painter.save();
    painter.setClipRect(clip);
    if (brush.style() != Qt::NoBrush)
        painter.fillRect(clip, brush);
    painter.setFont(font);
    painter.setPen(textColor);
    // drawText takes a baseline, so adding the ascent puts the text's top at y.
    painter.drawText(x, y + QFontMetrics(font).ascent(), text);
    painter.restore();
}

StringGridModel::StringGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_heading(columns) {}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return ReadableText(Cell(index.row(), index.column()));
}

QString StringGridModel::Cell(int row, int column) const {
    // Rows at or past m_heldRows read as blank, whether they were added by ResizeRows or cut off
    // by a shrink.
    if (row < 0 || row >= m_heldRows || column < 0 || column >= m_columns)
        return {};
    return m_rows->Cell(row, column);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // QStringList::value gives an empty string for a section past the heading's end.
    return m_heading.value(section);
}

void StringGridModel::Reset(QStringList heading, std::shared_ptr<const GridRows> rows) {
    beginResetModel();
    m_heading = std::move(heading);
    // With 3 columns, a heading of 5 names loses the last two, and a heading of 1 name gains two
    // empty ones.
    m_heading.resize(m_columns);
    m_rows = std::move(rows);
    m_heldRows = m_rows ? m_rows->RowCount() : 0;
    m_rowCount = m_heldRows;
    endResetModel();
}

// Rows added are blank; rows cut off are gone, as in a string grid whose row count shrinks.
void StringGridModel::ResizeRows(int count) {
    const int old = m_rowCount;
    if (count > old) {
        // Growing from 4 to 7 rows inserts model rows 4 to 6, which read blank when only 4 rows
        // are held.
        beginInsertRows({}, old, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_rowCount = count;
        // Held rows cut off here stay dropped if the count grows again, until the next Reset.
        m_heldRows = std::min(m_heldRows, count);
        endRemoveRows();
    }
}

// Draws a cell as a classic string grid does, then hands it to the grid's DrawCell handlers.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        GridCanvas canvas{*painter, selected ? palette.highlight() : palette.base(),
                          selected ? palette.color(QPalette::HighlightedText)
                                   : palette.color(QPalette::Text),
                          option.font};
        const QRect& rect = option.rect;
        canvas.TextRect(rect, rect.left() + 2, rect.top() + 2, index.data().toString());
        // The model row gets one added, because the grid's row 0 is the heading.
        Q_EMIT m_grid->DrawCell(m_grid, index.column(), index.row() + 1, rect, canvas);
    }

private:
    StringGrid* m_grid;
};

StringGrid::StringGrid(int columns, QWidget* parent)
    : QTableView(parent), m_model(new StringGridModel(columns, this)) {
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
}

int StringGrid::RowCount() const {
    return m_model->rowCount() + 1;
}

void StringGrid::SetRowCount(int rows) {
    // The heading counts as row 0, so asking for fewer than one row leaves only the heading and an
    // empty model.
    m_model->ResizeRows(std::max(rows, 1) - 1);
}

QString StringGrid::Cells(int column, int row) const {
    if (row == 0)
        return m_model->Heading().value(column);
    return m_model->Cell(row - 1, column);
}

void StringGrid::SetAllRows(QStringList heading, std::shared_ptr<const GridRows> rows) {
    m_model->Reset(std::move(heading), std::move(rows));
}

int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    // A current index whose row is not selected, for example after the selection is cleared,
    // counts as no row.
    return current.isValid() && selectionModel()->isRowSelected(current.row()) ? current.row() + 1
                                                                               : 0;
}

void StringGrid::SetRow(int row) {
    // Row 0 and rows past the end are ignored, and the selection is left as it was.
    if (row < 1 || row >= RowCount())
        return;
    setCurrentIndex(m_model->index(row - 1, 0));
    selectRow(row - 1);
}
