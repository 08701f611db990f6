// A full disk: the working folder on a small file system with less room left than the program
// must write. A capture that cannot be written ends the tool at once and is removed, never read or
// opened; the record file is written whole or not at all; the box says which file could not be
// written and the system's reason.
#include "base/AppError.h"
#include "base/ProgramFiles.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "sim/WorkingFolder.h"
#include "startup/DeviceQuery.h"
#include "support/ExpectedTexts.h"
#include "support/MountedFolder.h"
#include "support/WindowlessProgram.h"
#include "ui/ExceptionGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>
#include <cerrno>
#include <memory>
#include <optional>

using Shown = RecordingDialogs::Shown;

namespace {

constexpr qint64 DiskBytes = qint64{8} * 1024 * 1024;
constexpr qint64 PageBytes = 4096;
// Far more than the room left on the disk.
constexpr qint64 OutputBytes = qint64{1024} * 1024;
// A tool that goes on after its answer is asked about at the first mark, which comes long after
// the disk is full; only a tool that was not ended at once meets it.
constexpr std::chrono::seconds ToolWaitLimit(20);
constexpr int LingerSeconds = 600;

// The system's text for ENOSPC (the suite mounts tmpfs, on Linux only).
const QString NoSpaceText = QStringLiteral("No space left on device");

QString CutText(const QString& file) {
    return file + QStringLiteral(" could not be written in the working folder: ") + NoSpaceText;
}

QList<QStringList> GridCells(const RecordingWindow& window) {
    QList<QStringList> cells;
    for (int row = 0; row < window.GridRowCount(); ++row)
        cells << window.GridRowCells(row);
    return cells;
}

// A listing of this many modules as the tool prints it.
QByteArray Listing(int modules) {
    QByteArray listing;
    for (int module = 0; module < modules; ++module)
        listing += "module" + QByteArray::number(module) + " 1.0 2048 \r\n";
    return listing;
}

// The processes but this one whose current folder lies in the folder: a tool still running there.
QStringList ProcessesWorkingIn(const QString& folder) {
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Not "self" and "thread-self", which are links to this process.
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoSymLinks);
    for (const QString& process : processes) {
        const QString current =
            QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process)).symLinkTarget();
        if (process != self && (current == folder || current.startsWith(folder + u'/')))
            found << process;
    }
    return found;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void removesTheCutCapture_data();
    void removesTheCutCapture();
    void keepsTheRecordFileWhole();

private:
    // The working folder on a disk of its own, with the simulated tool; why not, where it cannot
    // be mounted.
    QString MountWorkingFolder();
    // What a run of the tool needs while it runs: it appends to its log and writes its state file
    // anew beside the old one, which then goes.
    qint64 ToolRoom() const;
    // Fills the disk until nothing more fits, then gives back `room` bytes.
    bool FillDiskLeaving(qint64 room) const;
    // Runs an operation as the window does, its error reported in the box.
    void Guarded(void (*operation)(const OperationContext&));

    std::unique_ptr<MountedFolder> m_disk;
    std::optional<WindowlessProgram> m_program;
};

void TestFullDisk::cleanup() {
    m_program.reset();
    m_disk.reset();
}

QString TestFullDisk::MountWorkingFolder() {
    m_disk = MountedFolder::Tmpfs(DiskBytes);
    if (m_disk->Path().isEmpty())
        return m_disk->SkipReason();
    m_program.emplace(ToolWaitLimit, m_disk->Path());
    return {};
}

qint64 TestFullDisk::ToolRoom() const {
    return m_program->folder.ReadFile(WorkingFolder::StateFileName).size() + 8 * PageBytes;
}

bool TestFullDisk::FillDiskLeaving(qint64 room) const {
    QFile filler(m_disk->Path() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(64 * 1024, 'f');
    while (filler.write(chunk) == chunk.size()) {
    }
    return filler.size() > room && filler.resize(filler.size() - room);
}

void TestFullDisk::Guarded(void (*operation)(const OperationContext&)) {
    RunGuarded(m_program->dialogs, [this, operation] { operation(m_program->Context()); });
}

void TestFullDisk::removesTheCutCapture_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("faults");
    QTest::addColumn<QString>("capture");
    QTest::addColumn<Shown>("box");
    // A device answer and a listing that would read well up to where the disk cut them, each
    // from a tool that stays on after it has answered.
    QTest::newRow("device query")
        << "deviceinfo"
        << QJsonObject{{"oversizedOutputBytes", OutputBytes}, {"lingerSeconds", LingerSeconds}}
        << "dvinfo.tmp" << Shown{"message",          "Error",          CutText("dvinfo.tmp") + u'.',
                                 MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen};
    QTest::newRow("module listing")
        << "dir"
        << QJsonObject{{"oversizedOutputBytes", OutputBytes}, {"lingerSeconds", LingerSeconds}}
        << "FileListing.tmp"
        << Shown{"message", "Error", ListNotUpdated + u' ' + CutText("FileListing.tmp") + u'.',
                 MessageIcon::Error};
    QTest::newRow("event log") << "eventlog"
                               << QJsonObject{{"garbageBytes", OutputBytes},
                                              {"lingerSeconds", LingerSeconds}}
                               << "EventLog.log"
                               << Shown{"message", "Error",
                                        "The event log was not retrieved. " +
                                            CutText("EventLog.log") + u'.',
                                        MessageIcon::Error};
}

// The program starts and lists the modules while there is room; the device query runs once the
// disk is full. The tool is ended as soon as its capture cannot be written: the operation returns
// with no question asked at the mark and no process left in the folder.
void TestFullDisk::removesTheCutCapture() {
    QFETCH(QString, command);
    QFETCH(QJsonObject, faults);
    QFETCH(QString, capture);
    QFETCH(Shown, box);
    if (const QString cannot = MountWorkingFolder(); !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    WindowlessProgram& program = *m_program;
    const bool atStart = command == QStringLiteral("deviceinfo");
    program.folder.WriteState(ModulesState({"alpha", "beta"}));
    if (!atStart) {
        QVERIFY(program.Start());
        RetrieveFileListing(program.Context());
        QCOMPARE(program.window.GridRowCount(), 3);
    }
    const QList<QStringList> grid = GridCells(program.window);
    const QByteArray records = program.folder.ReadFile(RecordFile);
    // The device query's box follows its password prompt.
    const qsizetype shownBefore = program.dialogs.shown.size() + (atStart ? 1 : 0);
    const qsizetype runsBefore = program.folder.Received().size();
    program.folder.WriteFaults(command, faults);
    QVERIFY(FillDiskLeaving(ToolRoom()));
    program.dialogs.QueueStopAnswer(true);

    const bool started = atStart ? program.Start() : true;
    if (command == QStringLiteral("dir"))
        Guarded(RetrieveFileListing);
    else if (command == QStringLiteral("eventlog"))
        Guarded(RetrieveEventLog);

    QCOMPARE(program.folder.Received().mid(runsBefore),
             (QList<QStringList>{{"-u", "-w", command}}));
    QCOMPARE(program.dialogs.shown.mid(shownBefore), QList<Shown>{box});
    QCOMPARE(ProcessesWorkingIn(m_disk->Path()), QStringList());
    QVERIFY(!QFile::exists(capture));
    QCOMPARE(GridCells(program.window), grid);
    QCOMPARE(program.folder.ReadFile(RecordFile), records);
    QCOMPARE(program.shell.launched, QList<QStringList>());
    QCOMPARE(started, !atStart);
    QCOMPARE(program.window.enabled, !atStart);
    QCOMPARE(program.window.endStatus,
             atStart ? std::optional(StartupFailureStatus) : std::nullopt);
    QCOMPARE(program.window.osVersionPanel,
             atStart ? QStringLiteral("Could Not Retrieve OS Ver.") : DefaultOsVersionPanel);
}

// The capture fits and the record file, written beside the previous one, does not: the previous
// one stays as it was, and so does the grid. The abandoned listing leaves its capture, which the
// next listing replaces.
void TestFullDisk::keepsTheRecordFileWhole() {
    if (const QString cannot = MountWorkingFolder(); !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
    WindowlessProgram& program = *m_program;
    QVERIFY(program.Start());
    const QByteArray large = Listing(10000);
    program.folder.WriteFaults("dir", {{"rawStdout", QString::fromLatin1(large)}});
    RetrieveFileListing(program.Context());
    const qint64 largeRecords = program.folder.ReadFile(RecordFile).size();
    QCOMPARE(program.window.GridRowCount(), 10001);
    program.folder.WriteFaults("dir", {{"rawStdout", QString::fromLatin1(Listing(2))}});
    RetrieveFileListing(program.Context());
    const QList<QStringList> grid = GridCells(program.window);
    QCOMPARE(grid.size(), 3);
    const QByteArray records = program.folder.ReadFile(RecordFile);
    program.folder.WriteFaults("dir", {{"rawStdout", QString::fromLatin1(large)}});
    // Once the tool has ended, its room is free again for the capture and half the records.
    const qint64 room = large.size() + largeRecords / 2;
    QVERIFY(room > ToolRoom());
    QVERIFY(FillDiskLeaving(room));
    program.dialogs.shown.clear();

    Guarded(RetrieveFileListing);

    QCOMPARE(program.dialogs.shown,
             (QList<Shown>{{"message", "Blumdrift",
                            CutText(RecordFile) + QStringLiteral(". ") + ListNotUpdated,
                            MessageIcon::Error}}));
    QCOMPARE(program.folder.ReadFile(RecordFile), records);
    QCOMPARE(GridCells(program.window), grid);
    QCOMPARE(program.folder.ReadFile(ListingCaptureFile), large);
    QCOMPARE(QDir().entryList({"FLParsed*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{RecordFile});
}

QTEST_MAIN(TestFullDisk)
#include "tst_FullDisk.moc"
