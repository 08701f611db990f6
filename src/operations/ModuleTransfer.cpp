#include "operations/ModuleTransfer.h"

#include "bridge/ApplicationTitle.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"
#include "operations/CopyNames.h"
#include "operations/ModuleCopies.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"

#include <optional>

namespace {

QString SelectedModuleName(const OperationWindow& window) {
    const int row = window.GridSelectedRow();
    return row > 0 ? window.GridCell(0, row) : QString();
}

QStringList ListedModuleNames(const OperationWindow& window) {
    QStringList names;
    for (int row = 1; row < window.GridRowCount(); ++row)
        names.append(window.GridCell(0, row));
    return names;
}

// The name stands in the copy's file name: one that is not a plain file name would put the copy,
// and the check for it, outside the working folder.
void ReportRefusal(const QString& moduleName, UserDialogs& dialogs) {
    if (moduleName.isEmpty()) {
        dialogs.ShowMessage(QStringLiteral("Error"), QStringLiteral("No File Selected!"),
                            MessageIcon::Error, MessageOwner::None);
        return;
    }
    dialogs.ShowMessage(QStringLiteral("Error"),
                        QStringLiteral("%1 was not removed from the device because its name is "
                                       "not a plain file name, so no copy of it can be saved to "
                                       "the PC.")
                            .arg(moduleName),
                        MessageIcon::Error);
}

// Only a save that ended with status 0 and wrote a copy, none of it empty, vouches for a whole
// copy on the PC. Gives, for a good save, what the user is to be told about other modules'
// copies that it wrote over; nothing for a failed save.
std::optional<QStringList> SaveCopy(const OperationContext& context, const QString& moduleName) {
    ModuleCopies copies(context.folder, moduleName, ListedModuleNames(context.window));
    const std::optional<ProcessRun> run =
        context.runner.RunCommand(JavaLoader::SaveCommand(moduleName));
    if (!run || !run->Succeeded() || !copies.WholeCopyWritten())
        return std::nullopt;
    return copies.KeepNewCopies();
}

} // namespace

void RemoveSelectedModule(const OperationContext& context) {
    OperationWindow& window = context.window;
    if (const QString moduleName = SelectedModuleName(window); !IsPlainFileName(moduleName)) {
        ReportRefusal(moduleName, context.dialogs);
        return;
    }
    window.ShowStatus(TStatusKind::skSaveFile);
    window.SetProgressBarVisible(true);
    // The status call let pending input through, which may have moved the selection.
    int row = window.GridSelectedRow();
    const QString moduleName = SelectedModuleName(window);
    if (!IsPlainFileName(moduleName)) {
        window.ClearStatus(TStatusKind::skSaveFile);
        window.SetProgressBarVisible(false);
        ReportRefusal(moduleName, context.dialogs);
        return;
    }
    window.SetProgressPosition(33);
    const std::optional<QStringList> overwritten = SaveCopy(context, moduleName);
    window.ClearStatus(TStatusKind::skSaveFile);
    window.ShowStatus(TStatusKind::skRemoveFile);
    window.SetProgressPosition(66);
    if (overwritten) {
        if (const std::optional<ProcessRun> run =
                context.runner.RunCommand(JavaLoader::EraseCommand(moduleName)))
            ReportedSuccess(context, *run,
                            QStringLiteral("%1 was not removed from the device; its copy was "
                                           "saved to the PC.")
                                .arg(moduleName));
        if (!overwritten->isEmpty())
            context.dialogs.ShowMessage(ApplicationTitle, overwritten->join(u'\n'),
                                        MessageIcon::None);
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
    window.ClearStatus(TStatusKind::skRemoveFile);
    window.SetProgressBarVisible(false);
}

void LoadModuleToDevice(const OperationContext& context) {
    context.window.ShowStatus(TStatusKind::skLoadToDevice);
    if (const std::optional<QString> path = context.dialogs.ChooseFile(ModuleFileFilter)) {
        if (const std::optional<ProcessRun> run =
                context.runner.RunCommand(JavaLoader::LoadCommand(*path)))
            ReportedSuccess(context, *run,
                            QStringLiteral("%1 was not loaded onto the device.").arg(*path));
        context.window.ClickRetrieveFiles();
    }
    context.window.ClearStatus(TStatusKind::skLoadToDevice);
}
