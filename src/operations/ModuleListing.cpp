#include "operations/ModuleListing.h"

#include "bridge/FileErrors.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/ScratchFile.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"
#include "operations/ModuleRecords.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"

#include <QFile>
#include <QSaveFile>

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

QList<ModuleRecord> ParseCapture() {
    QFile capture;
    OpenScratchFile(capture, ListingCaptureFile);
    return ParseModuleListing(capture, QLocale());
}

// Written whole or not at all: a listing abandoned at a bad line keeps the previous records.
// The save file would write through a link at the name to wherever it points: it goes first.
void SaveRecordFile(const QList<ModuleRecord>& records) {
    ClearScratchName(RecordFile);
    QSaveFile file(RecordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(RecordLines(records)) < 0 || !file.commit())
        throw FileOpenError(RecordFile, true);
}

} // namespace

void RetrieveFileListing(const OperationContext& context) {
    context.window.ShowStatus(TStatusKind::skRetrieveFiles);
    if (!ToolIsPresent()) {
        ReportMissingTool(context.dialogs);
    } else {
        ToolSession& session = context.runner.Session();
        session.ToolCommandLine = JavaLoader::FullCommandLine(
            JavaLoader::QueryPrefix, session.DevicePassword, JavaLoader::Dir);
        // A failed run's capture is no listing of the device: the grid and the record file keep
        // the last good one.
        if (ReportedSuccess(context, context.runner.RunJavaLoaderCaptured(session.ToolCommandLine,
                                                                          ListingCaptureFile))) {
            const QList<ModuleRecord> records = SortRecords(ParseCapture(), QLocale());
            SaveRecordFile(records);
            FillFileGrid(context.window, records);
        }
        QFile::remove(ListingCaptureFile);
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
