#include "operations/ModuleListing.h"

#include "bridge/FileErrors.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/LocalText.h"
#include "bridge/ProgramVariables.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"
#include "operations/ModuleRecords.h"
#include "operations/StatusKind.h"

#include <QFile>
#include <QSaveFile>

namespace {

void OpenForReading(QFile& file) {
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(file.fileName(), false);
}

QByteArray RecordLines(const QList<QByteArray>& records) {
    qsizetype size = 0;
    for (const QByteArray& record : records)
        size += record.size() + 2;
    QByteArray lines;
    lines.reserve(size);
    for (const QByteArray& record : records)
        lines.append(record).append("\r\n");
    return lines;
}

QList<QByteArray> ParseCapture() {
    QFile capture(ListingCaptureFile);
    OpenForReading(capture);
    return ParseModuleListing(capture, QLocale());
}

// Written whole or not at all: a listing abandoned at a bad line keeps the previous records.
void SaveRecordFile(const QList<QByteArray>& records) {
    QSaveFile file(RecordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(RecordLines(records)) < 0 || !file.commit())
        throw FileOpenError(RecordFile, true);
}

} // namespace

void RetrieveFileListing(const OperationContext& context) {
    context.window.UpdatePanel(skRetrieveFiles, true);
    if (!ToolIsPresent()) {
        context.dialogs.ShowMessage(
            QStringLiteral("Error"),
            QStringLiteral("Could not run JavaLoader.exe - File does not exist."),
            MessageIcon::None);
    } else {
        ToolCommandLine = JavaLoader::FullCommandLine(JavaLoader::QueryPrefix, JavaLoader::Dir);
        context.runner.RunJavaLoaderCaptured(ToolCommandLine, ListingCaptureFile);
        const QList<QByteArray> records = SortRecords(ParseCapture(), QLocale());
        SaveRecordFile(records);
        FillFileGrid(context.window, records);
        QFile::remove(ListingCaptureFile);
    }
    context.window.UpdatePanel(skRetrieveFiles, false);
}

void FillFileGrid(OperationWindow& window, const QList<QByteArray>& records) {
    QList<QString> rows;
    rows.reserve(records.size());
    for (const QByteArray& record : records)
        rows << FromLocal8Bit(record);
    window.FillGrid({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Size")},
                    std::move(rows));
}
