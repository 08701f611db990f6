#include "operations/ModuleTransfer.h"

#include "base/ApplicationTitle.h"
#include "base/UserDialogs.h"
#include "copies/CopyNames.h"
#include "copies/ModuleCopies.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolPath.h"
#include "tool/ToolRunner.h"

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
// copy on the PC.
struct SaveOutcome {
    bool saved = false;
    // How the save's run failed, when it did.
    QString runFailure;
    // For a good save, what the user is told about other modules' copies that it wrote over.
    QStringList overwritten;
};

SaveOutcome SaveCopy(const OperationContext& context, const QString& moduleName) {
    ModuleCopies copies(context.folder, moduleName, ListedModuleNames(context.window));
    const std::optional<ProcessRun> run = context.runner.RunCommand(
        JavaLoader::SaveCommand(moduleName), NotRemovedSentence(moduleName));
    if (!run || !run->Succeeded() || !copies.WholeCopyWritten())
        return {false, run ? ToolFailureText(*run) : QString(), {}};
    return {true, {}, copies.KeepNewCopies()};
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
    // Read again after the status call, which lets the window's events run. Input is held back
    // while an operation runs, so only the window itself could have moved the selection.
    int row = window.GridSelectedRow();
    const QString moduleName = SelectedModuleName(window);
    if (!IsPlainFileName(moduleName)) {
        window.ClearStatus(TStatusKind::skSaveFile);
        window.SetProgressBarVisible(false);
        ReportRefusal(moduleName, context.dialogs);
        return;
    }
    window.SetProgressPosition(33);
    const SaveOutcome save = SaveCopy(context, moduleName);
    window.ClearStatus(TStatusKind::skSaveFile);
    window.ShowStatus(TStatusKind::skRemoveFile);
    window.SetProgressPosition(66);
    if (save.saved) {
        const DeviceChange erase{
            QStringLiteral("%1 was not removed from the device; its copy was saved to the PC.")
                .arg(moduleName),
            QStringLiteral("%1 may have been left partly removed from the device; its copy was "
                           "saved to the PC.")
                .arg(moduleName)};
        if (const std::optional<ProcessRun> run =
                context.runner.RunCommand(JavaLoader::EraseCommand(moduleName), erase.notDone))
            ReportedSuccess(context, *run, erase);
        if (!save.overwritten.isEmpty())
            context.dialogs.ShowMessage(ApplicationTitle, save.overwritten.join(u'\n'),
                                        MessageIcon::None);
    } else {
        ShowNotDone(context,
                    QStringLiteral("%1 was not removed from the device because no copy of it "
                                   "could be saved to the PC.")
                        .arg(moduleName),
                    save.runFailure);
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
        const DeviceChange load{
            QStringLiteral("%1 was not loaded onto the device.").arg(*path),
            QStringLiteral("%1 may have been left partly loaded onto the device.").arg(*path)};
        // The tool reads its command line in the system's code page, which may not hold the
        // path: it is refused before anything reaches the device.
        if (const ToolPath given = PathForTool(*path, load.notDone); !given.path) {
            context.dialogs.ShowMessage(QStringLiteral("Error"), given.refusal, MessageIcon::Error);
        } else {
            if (const std::optional<ProcessRun> run =
                    context.runner.RunCommand(JavaLoader::LoadCommand(*given.path), load.notDone))
                ReportedSuccess(context, *run, load);
            context.window.ClickRetrieveFiles();
        }
    }
    context.window.ClearStatus(TStatusKind::skLoadToDevice);
}
