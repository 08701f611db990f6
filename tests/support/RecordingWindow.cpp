/*
 * Keeps the recording window's grid and status panel as plain data. Grid row 0 is the heading, and
 * rows from 1 map onto the shared rows one lower. Each panel update is appended to the status
 * history, even when the text stays the same.
 */
#include "support/RecordingWindow.h"

void RecordingWindow::UpdatePanel(TStatusKind kind, bool flag) {
    if (const std::optional<QString> text = StatusText(kind))
        statusText = flag ? *text : QString();
    statusTexts << statusText;
}

QString RecordingWindow::GridCell(int column, int row) const {
    if (row == 0)
        return heading.value(column);
    return gridRows->Cell(row - 1, column);
}

void RecordingWindow::SetGridCurrentRow(int row) {
    if (row >= 1 && row < GridRowCount())
        selectedRow = row;
}

void RecordingWindow::FillGrid(const QStringList& columns, std::shared_ptr<const GridRows> rows) {
    heading = columns;
    gridRows = std::move(rows);
    selectedRow = gridRows->RowCount() == 0 ? 0 : 1;
}

QStringList RecordingWindow::GridRowCells(int row) const {
    return {GridCell(0, row), GridCell(1, row), GridCell(2, row)};
}
