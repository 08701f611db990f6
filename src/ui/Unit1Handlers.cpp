// The handlers of the buttons, thin entry points into the device operations, and what the
// operations need of the window.
#include "operations/ConfirmedOperations.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "operations/StatusKind.h"
#include "ui/Unit1.h"
#include "ui/controls/PanelStatusBar.h"
#include "ui/controls/StringGrid.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

OperationContext TForm1::Operations() {
    return {*this, m_runner, m_dialogs, m_shell, m_folder};
}

void TForm1::btSetTimeClick(QObject*) {
    SetDeviceTime(Operations());
}

void TForm1::btScreenShotClick(QObject*) {
    TakeScreenshot(Operations());
}

void TForm1::btGetEventLogClick(QObject*) {
    RetrieveEventLog(Operations());
}

void TForm1::btClearEventLogClick(QObject*) {
    ClearEventLog(Operations());
}

void TForm1::btRetrieveFilesClick(QObject*) {
    RetrieveFileListing(Operations());
}

void TForm1::btRemoveFileClick(QObject*) {
    RemoveSelectedModule(Operations());
}

void TForm1::btLoadToDeviceClick(QObject*) {
    LoadModuleToDevice(Operations());
}

void TForm1::btWipeAppsClick(QObject*) {
    RunConfirmedOperation(Operations(), WipeApplications);
}

void TForm1::btWipeFileSysClick(QObject*) {
    RunConfirmedOperation(Operations(), WipeFileSystem);
}

void TForm1::btResetITPolicyClick(QObject*) {
    RunConfirmedOperation(Operations(), ResetItPolicy);
}

// The operations' one way to the middle status panel (Guarded clears it after an error).
void TForm1::UpdatePanel(TStatusKind kind, bool flag) {
    if (const std::optional<QString> text = StatusText(kind))
        StatusBar1->Panel(1)->setText(flag ? *text : QString());
    QCoreApplication::processEvents();
}

int TForm1::GridRowCount() const {
    return strgrdFileList->RowCount();
}

QString TForm1::GridCell(int column, int row) const {
    return strgrdFileList->Cells(column, row);
}

int TForm1::GridSelectedRow() const {
    return strgrdFileList->Row();
}

void TForm1::SetGridCurrentRow(int row) {
    strgrdFileList->SetRow(row);
}

void TForm1::FillGrid(const QStringList& heading, std::shared_ptr<const GridRows> rows) {
    strgrdFileList->SetAllRows(heading, std::move(rows));
    strgrdFileList->SetRow(1);
}

// The grid cannot take the focus while another page is in front; the page stays as it is.
void TForm1::FocusGrid() {
    if (strgrdFileList->isVisible())
        strgrdFileList->setFocus();
}

void TForm1::SetProgressBarVisible(bool visible) {
    ProgressBar->setVisible(visible);
}

void TForm1::SetProgressPosition(int position) {
    ProgressBar->setValue(position);
}

void TForm1::ClickRetrieveFiles() {
    btRetrieveFilesClick(btRetrieveFiles);
}
