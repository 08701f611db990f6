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

namespace {

QByteArray RecordLines(const QList<ModuleRecord>& records) {
    qsizetype size = 0;
    for (const ModuleRecord& record : records)
        size += record.line.size() + 2;
    QByteArray lines;
    lines.reserve(size);
    for (const ModuleRecord& record : records)
        lines.append(record.line).append("\r\n");
    return lines;
}

const QString ListNotUpdated = QStringLiteral("The module list was not updated.");

QList<ModuleRecord> ParseCapture(const FolderGate& folder) {
    QFile capture;
    folder.OpenForReading(capture, ListingCaptureFile);
    return ParseModuleListing(capture, QLocale());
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
            const QList<ModuleRecord> records =
                SortRecords(ParseCapture(context.folder), QLocale());
            context.folder.WriteWhole(RecordFile, RecordLines(records), ListNotUpdated);
            FillFileGrid(context.window, records);
        }
        context.folder.Remove(ListingCaptureFile);
    }
    context.window.ClearStatus(TStatusKind::skRetrieveFiles);
}

void FillFileGrid(OperationWindow& window, const QList<ModuleRecord>& records) {
    QList<GridRow> rows;
    rows.reserve(records.size());
    for (const ModuleRecord& record : records)
        rows << ToGridRow(record);
    window.FillGrid({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Size")},
                    std::move(rows));
}
