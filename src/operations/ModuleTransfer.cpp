#include "operations/ModuleTransfer.h"

#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramVariables.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"
#include "operations/StatusKind.h"

#include <QDateTime>
#include <QFileInfo>
#include <optional>

namespace {

QString SelectedModuleName(const OperationWindow& window) {
    const int row = window.GridSelectedRow();
    return row > 0 ? window.GridCell(0, row) : QString();
}

// The copy the save command writes; tells afterwards whether this save wrote it.
class ModuleCopy {
public:
    explicit ModuleCopy(const QString& moduleName)
        : m_file(moduleName + QStringLiteral(".cod")), m_before(Stamp()) {}

    bool WrittenSinceCreated() const {
        const std::optional<QDateTime> now = Stamp();
        return now && (!m_before || *now != *m_before);
    }

private:
    std::optional<QDateTime> Stamp() const {
        const QFileInfo info(m_file);
        if (!info.isFile())
            return std::nullopt;
        return info.lastModified();
    }

    QString m_file;
    std::optional<QDateTime> m_before;
};

void ReportNoSelection(UserDialogs& dialogs) {
    dialogs.ShowMessage(QStringLiteral("Error"), QStringLiteral("No File Selected!"),
                        MessageIcon::Error, MessageOwner::None);
}

} // namespace

void RemoveSelectedModule(const OperationContext& context) {
    OperationWindow& window = context.window;
    if (SelectedModuleName(window).isEmpty()) {
        ReportNoSelection(context.dialogs);
        return;
    }
    window.UpdatePanel(skSaveFile, true);
    window.SetProgressBarVisible(true);
    // The status call let pending input through, which may have moved the selection.
    int row = window.GridSelectedRow();
    const QString moduleName = SelectedModuleName(window);
    if (moduleName.isEmpty()) {
        window.UpdatePanel(skSaveFile, false);
        window.SetProgressBarVisible(false);
        ReportNoSelection(context.dialogs);
        return;
    }
    window.SetProgressPosition(33);
    const ModuleCopy copy(moduleName);
    ToolCommandLine = JavaLoader::SaveCommand(moduleName);
    context.runner.RunJavaLoader(ToolCommandLine);
    window.UpdatePanel(skSaveFile, false);
    window.UpdatePanel(skRemoveFile, true);
    window.SetProgressPosition(66);
    if (copy.WrittenSinceCreated()) {
        ToolCommandLine = JavaLoader::EraseCommand(moduleName);
        context.runner.RunJavaLoader(ToolCommandLine);
    } else {
        context.dialogs.ShowMessage(
            QStringLiteral("Error"),
            QStringLiteral("%1 was not removed from the device because no copy of it could be "
                           "saved to the PC.")
                .arg(moduleName),
            MessageIcon::Error);
    }
    window.SetProgressPosition(100);
    window.ClickRetrieveFiles();
    row = std::min(row, window.GridRowCount() - 1);
    window.SetGridCurrentRow(row);
    window.FocusGrid();
    window.UpdatePanel(skRemoveFile, false);
    window.SetProgressBarVisible(false);
}

void LoadModuleToDevice(const OperationContext& context) {
    context.window.UpdatePanel(skLoadToDevice, true);
    if (const std::optional<QString> path = context.dialogs.ChooseFile(ModuleFileFilter)) {
        ToolCommandLine = JavaLoader::LoadCommand(*path);
        context.runner.RunJavaLoader(ToolCommandLine);
        context.window.ClickRetrieveFiles();
    }
    context.window.UpdatePanel(skLoadToDevice, false);
}
