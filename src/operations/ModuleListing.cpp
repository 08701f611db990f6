#include "operations/ModuleListing.h"

#include "bridge/FileErrors.h"
#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramVariables.h"
#include "bridge/TextLines.h"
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
    QByteArray lines;
    for (const QByteArray& record : records)
        lines += record + "\r\n";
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
        SaveRecordFile(SortRecords(ParseCapture(), QLocale()));
        FillFileGrid(context.window);
        QFile::remove(ListingCaptureFile);
    }
    context.window.UpdatePanel(skRetrieveFiles, false);
}

void FillFileGrid(OperationWindow& window) {
    QFile records(RecordFile);
    OpenForReading(records);
    QList<QStringList> rows;
    while (!records.atEnd()) {
        QStringList cells;
        for (const QByteArray& field : RecordFields(ReadTextLine(records)))
            cells << QString::fromLocal8Bit(field);
        rows << cells;
    }
    window.FillGrid({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Size")},
                    std::move(rows));
}
