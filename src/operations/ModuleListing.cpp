#include "operations/ModuleListing.h"

#include "answers/ModuleRecords.h"
#include "base/ProgramFiles.h"
#include "base/UserDialogs.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <QFile>
#include <functional>
#include <memory>

namespace {

const QString ListNotUpdated = QStringLiteral("The module list was not updated.");

ModuleList ParseCapture(const FolderGate& folder, Pacer& pacer) {
    QFile capture;
    folder.OpenForReading(capture, ListingCaptureFile);
    return ParseModuleListing(capture, QLocale(), pacer);
}

} // namespace

void RetrieveFileListing(const OperationContext& context) {
    context.window.ShowStatus(TStatusKind::skRetrieveFiles);
    // The runner says when the tool is missing.
    if (const std::optional<ProcessRun> run = context.runner.RunJavaLoaderCaptured(
            JavaLoader::QueryPrefix, JavaLoader::Dir, ListingCaptureFile, ListNotUpdated)) {
        // A failed run's capture is no listing of the device: the grid and the record file keep
        // the last good one.
        // Written whole or not at all: a listing abandoned at a bad line keeps the previous
        // records.
        if (ReportedSuccess(context, *run, ListNotUpdated)) {
            // A long listing lets the window paint and answer between its steps; the
            // window takes no other operation meanwhile.
            Pacer pacer([&window = context.window] { window.ProcessPendingMessages(); });
            auto records = std::make_shared<const OrderedModuleList>(
                SortRecords(ParseCapture(context.folder, pacer), QLocale(), pacer));
            RecordFilePieces pieces(*records, pacer);
            context.folder.WriteInPieces(RecordFile, std::ref(pieces), ListNotUpdated);
            pacer.LetOthersRunNow();
            FillFileGrid(context.window, std::move(records));
        }
        context.folder.Remove(ListingCaptureFile);
    }
    context.window.ClearStatus(TStatusKind::skRetrieveFiles);
}

void FillFileGrid(OperationWindow& window, std::shared_ptr<const OrderedModuleList> records) {
    window.FillGrid({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Size")},
                    std::move(records));
}
