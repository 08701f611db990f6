#pragma once

#include "base/GridRows.h"
#include "operations/StatusKind.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class FolderGate;
class ShellLauncher;
class ToolRunner;
class UserDialogs;

// What the device operations need of the main window. Grid rows are numbered as the window
// shows them: row 0 is the heading, rows 1 to GridRowCount() - 1 the modules.
class OperationWindow {
public:
    virtual ~OperationWindow() = default;

    // Shows (flag set) or clears the status text of a kind, then lets the window paint.
    virtual void UpdatePanel(TStatusKind kind, bool flag) = 0;
    void ShowStatus(TStatusKind kind) { UpdatePanel(kind, true); }
    void ClearStatus(TStatusKind kind) { UpdatePanel(kind, false); }
    // Lets the window paint and answer in the middle of a long operation.
    virtual void ProcessPendingMessages() = 0;

    virtual int GridRowCount() const = 0;
    virtual QString GridCell(int column, int row) const = 0;
    // The selected module row; 0 when no module is selected.
    virtual int GridSelectedRow() const = 0;
    virtual void SetGridCurrentRow(int row) = 0;
    // Replaces the heading and all module rows and selects row 1.
    virtual void FillGrid(const QStringList& heading, std::shared_ptr<const GridRows> rows) = 0;
    void FillGrid(const QStringList& heading, QList<GridRow> rows) {
        FillGrid(heading, std::make_shared<const GridRowList>(std::move(rows)));
    }
    // Gives the grid the keyboard focus when it can take it (its page is in front).
    virtual void FocusGrid() = 0;

    virtual void SetProgressBarVisible(bool visible) = 0;
    virtual void SetProgressPosition(int position) = 0;

    // Performs the click of the "Retrieve File Listing" button.
    virtual void ClickRetrieveFiles() = 0;
};

// Everything an operation works with.
struct OperationContext {
    OperationWindow& window;
    ToolRunner& runner;
    UserDialogs& dialogs;
    ShellLauncher& shell;
    const FolderGate& folder;
};
