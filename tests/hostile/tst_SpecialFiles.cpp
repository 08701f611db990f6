// Whatever someone left at a name the program writes or reads in the working folder: a link,
// hard-linked file or FIFO is removed and the name written anew as the program's own plain file,
// never written through and never waited on; a folder refuses with a message naming the file and
// what was not done. Nothing outside the working folder changes.
#include "base/ProgramFiles.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "sim/WorkingFolder.h"
#include "startup/DeviceQuery.h"
#include "support/ExpectedTexts.h"
#include "support/WindowlessTest.h"
#include "tool/JavaLoaderCommands.h"
#include "ui/ExceptionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Shown = RecordingDialogs::Shown;

namespace {

const QByteArray Outside = "a file outside the working folder";
const QByteArray EarlierCopy = "an earlier copy of alpha";

// What stands at a name: the kinds a test puts there, and what the program leaves.
enum class Entry { Nothing, OwnFile, Link, DanglingLink, HardLink, Fifo, Folder };

QString EntryName(Entry entry) {
    switch (entry) {
    case Entry::Nothing:
        return QStringLiteral("nothing");
    case Entry::OwnFile:
        return QStringLiteral("plain file of one name");
    case Entry::Link:
        return QStringLiteral("symbolic link");
    case Entry::DanglingLink:
        return QStringLiteral("dangling symbolic link");
    case Entry::HardLink:
        return QStringLiteral("hard link");
    case Entry::Fifo:
        return QStringLiteral("FIFO");
    case Entry::Folder:
        return QStringLiteral("folder");
    }
    return {};
}

// How a failed comparison shows it.
char* toString(Entry entry) {
    return qstrdup(qPrintable(EntryName(entry)));
}

// How many names the file has.
int NameCount(const QString& name) {
#ifdef Q_OS_WIN
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known ? int(info.nNumberOfLinks) : 0;
#else
    struct stat status {};
    return lstat(QFile::encodeName(name).constData(), &status) == 0 ? int(status.st_nlink) : 0;
#endif
}

Entry EntryAtName(const QString& name) {
    const QFileInfo info(name);
    if (info.isSymbolicLink())
        return QFileInfo::exists(info.symLinkTarget()) ? Entry::Link : Entry::DanglingLink;
    if (info.isDir())
        return Entry::Folder;
    if (info.isFile())
        return NameCount(name) > 1 ? Entry::HardLink : Entry::OwnFile;
    // A FIFO, or another special file that a test never places.
    return info.exists() ? Entry::Fifo : Entry::Nothing;
}

// Each returns why this system cannot make the entry, or nothing once it is made.
#ifdef Q_OS_WIN
QString MakeSymbolicLink(const QString& name, const QString& target) {
    if (CreateSymbolicLinkW(
            reinterpret_cast<const wchar_t*>(name.utf16()),
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return {};
    return QStringLiteral("this account may not make symbolic links (error %1)")
        .arg(GetLastError());
}

QString MakeHardLink(const QString& name, const QString& target) {
    if (CreateHardLinkW(reinterpret_cast<const wchar_t*>(name.utf16()),
                        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                        nullptr))
        return {};
    return QStringLiteral("the hard link could not be made (error %1)").arg(GetLastError());
}

QString MakeFifo(const QString&) {
    return QStringLiteral("Windows keeps no FIFO in a folder");
}
#else
QString MakeSymbolicLink(const QString& name, const QString& target) {
    if (symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0)
        return {};
    return QStringLiteral("the symbolic link could not be made: ") + qt_error_string(errno);
}

QString MakeHardLink(const QString& name, const QString& target) {
    if (link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0)
        return {};
    return QStringLiteral("the hard link could not be made: ") + qt_error_string(errno);
}

QString MakeFifo(const QString& name) {
    if (mkfifo(QFile::encodeName(name).constData(), 0600) == 0)
        return {};
    return QStringLiteral("the FIFO could not be made: ") + qt_error_string(errno);
}

// Holds both ends of a FIFO with a marker in it, so that opening it to read or to write would not
// block the program: whatever the program read or wrote then shows in what the FIFO holds.
class FifoWatch {
public:
    static constexpr char Marker[] = "marker";

    explicit FifoWatch(const QString& name)
        : m_descriptor(open(QFile::encodeName(name).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {
        if (m_descriptor < 0 || write(m_descriptor, Marker, sizeof Marker) != sizeof Marker)
            qFatal("FifoWatch: cannot hold %s open", qPrintable(name));
    }
    ~FifoWatch() { close(m_descriptor); }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    QByteArray Held() const {
        QByteArray held;
        char buffer[4096];
        for (ssize_t got; (got = read(m_descriptor, buffer, sizeof buffer)) > 0;)
            held.append(buffer, got);
        return held;
    }

private:
    int m_descriptor;
};
#endif

QString Place(Entry kind, const QString& name, const QString& target, const QString& missing) {
    switch (kind) {
    case Entry::Link:
        return MakeSymbolicLink(name, target);
    case Entry::DanglingLink:
        return MakeSymbolicLink(name, missing);
    case Entry::HardLink:
        return MakeHardLink(name, target);
    case Entry::Fifo:
        return MakeFifo(name);
    case Entry::Folder:
        return QDir().mkdir(name) ? QString() : QStringLiteral("the folder could not be made");
    case Entry::Nothing:
    case Entry::OwnFile:
        break;
    }
    return QStringLiteral("a test places no such entry");
}

// What the row does after the start-up: nothing more, or one operation.
enum class Operation { None, Listing, EventLog, Screenshot, RemoveGame, RemoveAlpha };

// What stands at the row's name once it has run.
enum class Standing { Nothing, OwnFile, AsPlaced };

// The grid as the window starts: one blank row.
const QStringList NotListed{QString()};

struct Outcome {
    bool started = true;
    // The arguments of each run of the tool, the device query's first.
    QList<QStringList> received{};
    // Every box after the password prompt.
    QList<Shown> shown{};
    QList<QStringList> launched{};
    QStringList listed = NotListed;
    // Everything in the working folder but the tool and its own files.
    QStringList entries{};
    Standing standing = Standing::OwnFile;
    // Files whose bytes are known.
    QMap<QString, QByteArray> kept{};
};

Shown Refusal(const QString& name, const QString& notDone) {
    return {QStringLiteral("message"), QStringLiteral("Blumdrift"),
            name +
                QStringLiteral(" in the working folder is a folder, so Blumdrift cannot write a "
                               "file of that name. ") +
                notDone,
            MessageIcon::Error};
}

} // namespace

class TestSpecialFiles : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void neverWritesThroughOrWaitsOn_data();
    void neverWritesThroughOrWaitsOn();

private:
    void Run(Operation operation);
    void ListAndRemove(const QString& module);
    QStringList ListedNames() const;
    QStringList WorkingFolderEntries() const;
};

void TestSpecialFiles::Run(Operation operation) {
    const OperationContext context = m_program->Context();
    switch (operation) {
    case Operation::None:
        break;
    case Operation::Listing:
        RetrieveFileListing(context);
        break;
    case Operation::EventLog:
        RetrieveEventLog(context);
        break;
    case Operation::Screenshot:
        TakeScreenshot(context);
        break;
    case Operation::RemoveGame:
        ListAndRemove(QStringLiteral("game"));
        break;
    case Operation::RemoveAlpha:
        ListAndRemove(QStringLiteral("alpha"));
        break;
    }
}

void TestSpecialFiles::ListAndRemove(const QString& module) {
    RetrieveFileListing(m_program->Context());
    m_program->window.SetGridCurrentRow(int(ListedNames().indexOf(module)) + 1);
    QCOMPARE(m_program->window.GridCell(0, m_program->window.GridSelectedRow()), module);
    RemoveSelectedModule(m_program->Context());
}

QStringList TestSpecialFiles::ListedNames() const {
    QStringList names;
    for (int row = 1; row < m_program->window.GridRowCount(); ++row)
        names << m_program->window.GridCell(0, row);
    return names;
}

QStringList TestSpecialFiles::WorkingFolderEntries() const {
    QStringList names = QDir().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& toolFile :
         {ToolFileName, WorkingFolder::StateFileName, WorkingFolder::ReceivedLogName,
          WorkingFolder::CommandLineLogName})
        names.removeAll(toolFile);
    names.sort();
    return names;
}

void TestSpecialFiles::neverWritesThroughOrWaitsOn_data() {
    QTest::addColumn<Entry>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Outcome>("outcome");

    // Links, hard links and FIFOs share an outcome unless a hard link's is given; the folder has
    // its own.
    const auto addRows = [](const QString& name, Operation operation, const Outcome& replaced,
                            const Outcome& folder, const std::optional<Outcome>& hardLink = {}) {
        for (const Entry kind :
             {Entry::Link, Entry::DanglingLink, Entry::HardLink, Entry::Fifo, Entry::Folder}) {
            const Outcome& outcome = kind == Entry::Folder                 ? folder
                                     : kind == Entry::HardLink && hardLink ? *hardLink
                                                                           : replaced;
            QTest::addRow("%s at %s", qPrintable(EntryName(kind)), qPrintable(name))
                << kind << name << operation << outcome;
        }
    };
    const QStringList query{"-u", "-w", "deviceinfo"};
    const QStringList dir{"-u", "-w", "dir"};
    const QStringList allModules{"alpha", "game", "game-1"};
    const QString notRun = QStringLiteral("JavaLoader.exe was not run.");

    addRows(DeviceInfoCaptureFile, Operation::None,
            {.received = {query}, .standing = Standing::Nothing},
            {.started = false,
             .shown = {Refusal(DeviceInfoCaptureFile, notRun)},
             .entries = {DeviceInfoCaptureFile},
             .standing = Standing::AsPlaced});
    addRows(ListingCaptureFile, Operation::Listing,
            {.received = {query, dir},
             .listed = allModules,
             .entries = {RecordFile},
             .standing = Standing::Nothing},
            {.received = {query},
             .shown = {Refusal(ListingCaptureFile, notRun)},
             .entries = {ListingCaptureFile},
             .standing = Standing::AsPlaced});
    // The refusal abandons the listing after the tool's run, so its capture stays until the next
    // listing replaces it.
    addRows(RecordFile, Operation::Listing,
            {.received = {query, dir}, .listed = allModules, .entries = {RecordFile}},
            {.received = {query, dir},
             .shown = {Refusal(RecordFile, ListNotUpdated)},
             .entries = {ListingCaptureFile, RecordFile},
             .standing = Standing::AsPlaced});
    addRows(EventLogFile, Operation::EventLog,
            {.received = {query, {"-u", "-w", "eventlog"}},
             .launched = {{"notepad.exe", EventLogFile}},
             .entries = {EventLogFile}},
            {.received = {query},
             .shown = {Refusal(EventLogFile, notRun)},
             .entries = {EventLogFile},
             .standing = Standing::AsPlaced});
    addRows(ScreenShotFile, Operation::Screenshot,
            {.received = {query, {"-u", "-w", "screenshot", ScreenShotFile}},
             .launched = {{"mspaint.exe", ScreenShotFile}},
             .entries = {ScreenShotFile}},
            {.received = {query},
             .shown = {Refusal(ScreenShotFile, "No screenshot was taken.")},
             .entries = {ScreenShotFile},
             .standing = Standing::AsPlaced});

    // The save of game writes game.cod and game-1.cod, which may be the listed game-1's copy. A
    // hard-linked file there is moved aside, kept as an earlier copy, and the user is told so; a
    // folder there makes the tool's save fail, and the part it wrote before goes, as no copy.
    const QList<QStringList> removal{
        query, dir, {"-u", "-w", "save", "game"}, {"-u", "-w", "erase", "-f", "game"}, dir};
    const Outcome gameRemoved{.received = removal,
                              .listed = {"alpha", "game-1"},
                              .entries = {RecordFile, "game-1.cod", "game.cod"}};
    Outcome hardLinkKept = gameRemoved;
    hardLinkKept.entries << "Earlier copy 1 of game-1.cod";
    hardLinkKept.kept = {{"Earlier copy 1 of game-1.cod", Outside}};
    hardLinkKept.shown = {{"message", "Blumdrift",
                           "game-1.cod now holds part of the copy of game; the copy of game-1 it "
                           "held is kept as \"Earlier copy 1 of game-1.cod\"."}};
    addRows("game-1.cod", Operation::RemoveGame, gameRemoved,
            {.received = {query, dir, {"-u", "-w", "save", "game"}, dir},
             .shown = {{"message", "Error",
                        NotRemovedWithoutCopyText(
                            "game", "JavaLoader.exe failed: Error: cannot write game-1.cod"),
                        MessageIcon::Error}},
             .listed = allModules,
             .entries = {RecordFile, "game-1.cod"},
             .standing = Standing::AsPlaced},
            hardLinkKept);

    // Whatever stands at the first earlier-copy name keeps it: the earlier alpha.cod takes the
    // next free one.
    const Outcome alphaRemoved{.received = {query,
                                            dir,
                                            {"-u", "-w", "save", "alpha"},
                                            {"-u", "-w", "erase", "-f", "alpha"},
                                            dir},
                               .listed = {"game", "game-1"},
                               .entries = {"Earlier copy 1 of alpha.cod",
                                           "Earlier copy 2 of alpha.cod", RecordFile, "alpha.cod"},
                               .standing = Standing::AsPlaced,
                               .kept = {{"Earlier copy 2 of alpha.cod", EarlierCopy}}};
#ifdef Q_OS_WIN
    // Wine, where the Windows suites run, shows a symbolic link it made as no file at all: the
    // name counts as free and the earlier copy takes it, replacing the link itself; nothing
    // reaches the file outside.
    Outcome linkReplaced = alphaRemoved;
    linkReplaced.entries = {"Earlier copy 1 of alpha.cod", RecordFile, "alpha.cod"};
    linkReplaced.standing = Standing::OwnFile;
    linkReplaced.kept = {{"Earlier copy 1 of alpha.cod", EarlierCopy}};
    addRows("Earlier copy 1 of alpha.cod", Operation::RemoveAlpha, linkReplaced, alphaRemoved,
            alphaRemoved);
#else
    addRows("Earlier copy 1 of alpha.cod", Operation::RemoveAlpha, alphaRemoved, alphaRemoved);
#endif
}

void TestSpecialFiles::neverWritesThroughOrWaitsOn() {
    QFETCH(Entry, kind);
    QFETCH(QString, name);
    QFETCH(Operation, operation);
    QFETCH(Outcome, outcome);
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    const QString missing = elsewhere.filePath(QStringLiteral("missing"));
    QFile outside(target);
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write(Outside) == Outside.size());
    outside.close();

    SimWorkingFolder& folder = m_program->folder;
    folder.WriteState(ModulesState({"alpha", "game", "game-1"}));
    if (operation == Operation::RemoveGame)
        folder.WriteFaults("save", {{"savePartBytes", 2048}});
    if (operation == Operation::RemoveAlpha)
        folder.WriteFile("alpha.cod", EarlierCopy);
    if (const QString cannot = Place(kind, name, target, missing); !cannot.isEmpty())
        QSKIP(qPrintable(cannot));
#ifndef Q_OS_WIN
    std::optional<FifoWatch> fifo;
    if (kind == Entry::Fifo)
        fifo.emplace(name);
#endif

    const bool started = m_program->Start();
    if (started)
        RunGuarded(m_program->dialogs, [&] { Run(operation); });

    QCOMPARE(started, outcome.started);
    QCOMPARE(m_program->window.osVersionPanel,
             started ? DefaultOsVersionPanel : QStringLiteral("Could Not Retrieve OS Ver."));
    QCOMPARE(m_program->window.endStatus,
             started ? std::nullopt : std::optional(StartupFailureStatus));
    QCOMPARE(folder.Received(), outcome.received);
    QCOMPARE(m_program->dialogs.shown.mid(1), outcome.shown);
    QCOMPARE(m_program->shell.launched, outcome.launched);
    // The order is the listing's, which follows the locale.
    QStringList listed = ListedNames();
    listed.sort();
    outcome.listed.sort();
    QCOMPARE(listed, outcome.listed);
    outcome.entries.sort();
    QCOMPARE(WorkingFolderEntries(), outcome.entries);
    switch (outcome.standing) {
    case Standing::Nothing:
        QCOMPARE(EntryAtName(name), Entry::Nothing);
        break;
    case Standing::OwnFile:
        QCOMPARE(EntryAtName(name), Entry::OwnFile);
        QVERIFY(QFileInfo(name).size() > 0);
        break;
    case Standing::AsPlaced:
        QCOMPARE(EntryAtName(name), kind);
        break;
    }
    for (auto file = outcome.kept.cbegin(); file != outcome.kept.cend(); ++file)
        QCOMPARE(folder.ReadFile(file.key()), file.value());
    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), Outside);
    QCOMPARE(QDir(elsewhere.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"target"});
#ifndef Q_OS_WIN
    if (fifo)
        QCOMPARE(fifo->Held(), QByteArray(FifoWatch::Marker, sizeof FifoWatch::Marker));
#endif
}

QTEST_MAIN(TestSpecialFiles)
#include "tst_SpecialFiles.moc"
