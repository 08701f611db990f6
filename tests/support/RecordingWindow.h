#pragma once

#include "operations/OperationWindow.h"
#include "startup/DeviceQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The main window as the operations and start-up see it, without a widget: the grid kept as its
// rows, and every status text, progress position and request recorded. Its grid starts as the
// window's does, a blank heading over one blank row, nothing selected.
class RecordingWindow : public OperationWindow, public StartupWindow {
public:
    // OperationWindow
    void UpdatePanel(TStatusKind kind, bool flag) override;
    int GridRowCount() const override { return gridRows->RowCount() + 1; }
    QString GridCell(int column, int row) const override;
    int GridSelectedRow() const override { return selectedRow; }
    void SetGridCurrentRow(int row) override;
    using OperationWindow::FillGrid;
    void FillGrid(const QStringList& heading, std::shared_ptr<const GridRows> rows) override;
    // Without a widget there is no keyboard focus to give.
    void FocusGrid() override {}
    void SetProgressBarVisible(bool visible) override { progressVisible = visible; }
    void SetProgressPosition(int position) override { progress << position; }
    void ClickRetrieveFiles() override { retrieveFiles(); }

    // StartupWindow
    void SetWindowEnabled(bool on) override { enabled = on; }
    // Nothing waits to be painted.
    void ProcessPendingMessages() override {}
    void SetOsVersionPanel(const QString& text) override { osVersionPanel = text; }
    void RequestEnd(int exitStatus) override { endStatus = exitStatus; }

    // The cells of a grid row, heading included.
    QStringList GridRowCells(int row) const;

    // The middle panel's text now, and after each change in order.
    QString statusText;
    QStringList statusTexts;
    QList<int> progress;
    bool progressVisible = false;
    QStringList heading{QString(), QString(), QString()};
    std::shared_ptr<const GridRows> gridRows =
        std::make_shared<const GridRowList>(QList{GridRow()});
    int selectedRow = 0;
    // What the click on "Retrieve File Listing" runs.
    std::function<void()> retrieveFiles;

    bool enabled = true;
    QString osVersionPanel;
    std::optional<int> endStatus;
};
