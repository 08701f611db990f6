// The working folder's gate during a removal: what it flushes before the erase, and how each
// answer of the system that is not "no such file" stops the removal, named for what it is; and
// its writes of a whole file, at once or in pieces.
#include "base/AppError.h"
#include "base/LocalText.h"
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "support/MountedFolder.h"
#include "support/WindowlessTest.h"
#include "workfolder/FolderEntry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <cerrno>

namespace {

// The calls the platform layer was asked for, and the one to fail, with its error number.
struct Observed {
    QStringList calls;
    QString failing;
    int error = 0;
    // Whether the module was still on the device at each flush.
    QList<bool> onDeviceAtFlush;
    std::function<bool()> onDevice;
};
Observed observed;

int Observe(const QString& call) {
    observed.calls << call;
    if (call.startsWith(QStringLiteral("sync")) && observed.onDevice)
        observed.onDeviceAtFlush << observed.onDevice();
    return call == observed.failing ? observed.error : 0;
}

} // namespace

class TestFolderGate : public WindowlessTest {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void flushesTheCopyAndItsNamesBeforeTheErase_data();
    void flushesTheCopyAndItsNamesBeforeTheErase();
    void saysEachErrorForWhatItIs_data();
    void saysEachErrorForWhatItIs();
    void refusesACopyNameTooLongForTheFolder_data();
    void refusesACopyNameTooLongForTheFolder();
    void refusesANameTheFolderCannotHold();
    void writesAFileWholeOrNotAtAll_data();
    void writesAFileWholeOrNotAtAll();

private:
    // Lists the module and another, keeps an earlier copy of the module where its name fits and
    // selects the module.
    void PrepareRemoval(const QString& module = QStringLiteral("alpha"),
                        const QString& other = QStringLiteral("beta"));
    bool OnDevice(const QString& module) const;
    QMap<QString, QByteArray> FolderFiles() const;
    // Runs the removal; the error it ended with, empty when none.
    QString Remove();
};

void TestFolderGate::init() {
    WindowlessTest::init();
    observed = {};
    m_program->folder.InstallTool();
}

void TestFolderGate::cleanup() {
    ObserveEntryCalls(nullptr);
    WindowlessTest::cleanup();
}

void TestFolderGate::PrepareRemoval(const QString& module, const QString& other) {
    m_program->folder.WriteState(ModulesState({module, other}));
    RetrieveFileListing(m_program->Context());
    if (module.size() + 4 <= 255)
        m_program->folder.WriteFile(module + QStringLiteral(".cod"), "an earlier copy");
    for (int row = 1; row < m_program->window.GridRowCount(); ++row) {
        if (m_program->window.GridCell(0, row) == module)
            m_program->window.SetGridCurrentRow(row);
    }
    QCOMPARE(m_program->window.GridCell(0, m_program->window.GridSelectedRow()), module);
}

bool TestFolderGate::OnDevice(const QString& module) const {
    const QJsonArray modules = m_program->folder.State()[QStringLiteral("modules")].toArray();
    return std::any_of(modules.begin(), modules.end(), [&](const QJsonValue& value) {
        return value.toObject()[QStringLiteral("name")].toString() == module;
    });
}

// The simulator's own state and logs left out.
QMap<QString, QByteArray> TestFolderGate::FolderFiles() const {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(m_program->folder.Path()).entryList(QDir::Files)) {
        if (!name.startsWith(QStringLiteral("JavaLoaderSim.")))
            files.insert(name, m_program->folder.ReadFile(name));
    }
    return files;
}

QString TestFolderGate::Remove() {
    const QString module = m_program->window.GridCell(0, m_program->window.GridSelectedRow());
    observed.onDevice = [this, module] { return OnDevice(module); };
    ObserveEntryCalls(Observe);
    try {
        RemoveSelectedModule(m_program->Context());
    } catch (const AppError& error) {
        ObserveEntryCalls(nullptr);
        return error.message();
    }
    ObserveEntryCalls(nullptr);
    return {};
}

void TestFolderGate::flushesTheCopyAndItsNamesBeforeTheErase_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("partBytes");
    QTest::addColumn<QStringList>("flushes");
    // The earlier copy is renamed, its data unchanged; the last flush is the listing's, for its
    // record file, after the erase.
    QTest::newRow("an earlier copy renamed")
        << "beta" << 0 << QStringList{"sync alpha.cod", "sync folder", "sync folder"};
    // A save in parts writes alpha-1.cod, another listed module's copy, whose duplicate (written
    // by the removal) is kept as an earlier copy.
    QTest::newRow("another module's copy duplicated")
        << "alpha-1" << 2048
        << QStringList{"sync alpha-1.cod", "sync alpha.cod", "sync Earlier copy 1 of alpha-1.cod",
                       "sync folder", "sync folder"};
}

// A power cut right after the erase must not take the only copy with it: the data the removal
// wrote and every name it made or moved are flushed while the module is still on the device.
void TestFolderGate::flushesTheCopyAndItsNamesBeforeTheErase() {
    QFETCH(QString, other);
    QFETCH(int, partBytes);
    QFETCH(QStringList, flushes);
    PrepareRemoval(QStringLiteral("alpha"), other);
    if (partBytes > 0) {
        m_program->folder.WriteFile(other + QStringLiteral(".cod"), "the other module's copy");
        m_program->folder.WriteFaults(QStringLiteral("save"), {{"savePartBytes", partBytes}});
    }
    QCOMPARE(Remove(), QString());
    QVERIFY(!OnDevice(QStringLiteral("alpha")));
    QStringList made = observed.calls.filter(QRegularExpression(QStringLiteral("^sync")));
    // The parts are written in the order the folder lists them.
    std::sort(made.begin(), made.end() - 2);
    QStringList expected = flushes;
    std::sort(expected.begin(), expected.end() - 2);
    QCOMPARE(made, expected);
    QList<bool> onDevice(flushes.size(), true);
    onDevice.last() = false;
    QCOMPARE(observed.onDeviceAtFlush, onDevice);
    // The flush of the names follows the last rename of a copy.
    const qsizetype lastRename =
        observed.calls.lastIndexOf(QRegularExpression(QStringLiteral("rename .*alpha.*\\.cod")));
    QVERIFY(lastRename >= 0);
    QVERIFY(observed.calls.indexOf(QStringLiteral("sync folder")) > lastRename);
}

void TestFolderGate::saysEachErrorForWhatItIs_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    const QString notRemoved = QStringLiteral(" alpha was not removed from the device.");
    const QString stillThere = QStringLiteral(" alpha is still on the device.");
    QTest::newRow("name too long")
        << "look Blumdrift set aside 1 alpha.cod" << ENAMETOOLONG
        << "Blumdrift set aside 1 alpha.cod in the working folder cannot be looked at: File name "
           "too long." +
               notRemoved;
    QTest::newRow("permission denied")
        << "rename alpha.cod Blumdrift set aside 1 alpha.cod" << EACCES
        << "The earlier copy alpha.cod cannot be set aside as \"Blumdrift set aside 1 "
           "alpha.cod\": Permission denied." +
               notRemoved;
    QTest::newRow("read-only")
        << "rename alpha.cod Blumdrift set aside 1 alpha.cod" << EROFS
        << "The earlier copy alpha.cod cannot be set aside as \"Blumdrift set aside 1 "
           "alpha.cod\": Read-only file system." +
               notRemoved;
    QTest::newRow("I/O error") << "list" << EIO
                               << "The working folder %1 cannot be read: Input/output error." +
                                      notRemoved;
    QTest::newRow("not connected")
        << "look alpha.cod" << ENOTCONN
        << "alpha.cod in the working folder cannot be looked at: Transport endpoint is not "
           "connected." +
               notRemoved;
    // The stick pulled after a whole save: what cannot be read back vouches for nothing.
    QTest::newRow("read after the save")
        << "open alpha.cod" << EIO
        << "alpha.cod cannot be read in the working folder: Input/output error." + notRemoved;
    QTest::newRow("flush fails") << "sync alpha.cod" << EIO
                                 << "alpha.cod could not be flushed to the disk: Input/output "
                                    "error." +
                                        stillThere;
    QTest::newRow("names not flushed")
        << "sync folder" << EIO
        << "The names in the working folder %1 could not be flushed to the disk: Input/output "
           "error." +
               stillThere;
}

// Whatever the system answers, the module stays on the device; up to the save the folder is as
// it was, and after it the new copy is kept beside the earlier one.
void TestFolderGate::saysEachErrorForWhatItIs() {
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(QString, message);
#ifdef Q_OS_WIN
    QSKIP("The answers injected here are POSIX error numbers and texts");
#endif
    PrepareRemoval();
    const QMap<QString, QByteArray> before = FolderFiles();
    observed.failing = failing;
    observed.error = error;
    QCOMPARE(Remove(), message.replace(QStringLiteral("%1"),
                                       QDir::toNativeSeparators(m_program->folder.Path())));
    QVERIFY(observed.calls.contains(failing));
    QVERIFY(OnDevice(QStringLiteral("alpha")));
    const QMap<QString, QByteArray> after = FolderFiles();
    if (!failing.startsWith(QStringLiteral("sync"))) {
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(after.value(QStringLiteral("Earlier copy 1 of alpha.cod")), "an earlier copy");
    QVERIFY(!after.value(QStringLiteral("alpha.cod")).isEmpty());
    QVERIFY(after.value(QStringLiteral("alpha.cod")) != "an earlier copy");
}

void TestFolderGate::refusesACopyNameTooLongForTheFolder_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("runs");
    const QString setAside(240, u'a');
    QTest::newRow("set-aside name") << setAside
                                    << "Blumdrift set aside 1 " + setAside +
                                           ".cod is a longer name than the working folder's file "
                                           "system holds. " +
                                           setAside + " was not removed from the device."
                                    << 0;
    const QString copy(252, u'a');
    QTest::newRow("copy's own name")
        << copy
        << "The copy of " + copy + " cannot be saved: its name, " + copy +
               ".cod, is longer than the working folder's file system holds. " + copy +
               " was not removed from the device."
        << 0;
}

// Not injected: a name the removal needs is longer than the file system holds. The removal ends
// before the save, naming the file, with the folder as it was.
void TestFolderGate::refusesACopyNameTooLongForTheFolder() {
    QFETCH(QString, module);
    QFETCH(QString, message);
    QFETCH(int, runs);
    PrepareRemoval(module);
    const QMap<QString, QByteArray> before = FolderFiles();
    const qsizetype received = m_program->folder.Received().size();
    QCOMPARE(Remove(), message);
    QCOMPARE(m_program->folder.Received().size() - received, runs);
    QCOMPARE(FolderFiles(), before);
    QVERIFY(OnDevice(module));
}

// An exFAT stick holds no name that is not UTF-8, which the tool could then not write: the
// removal is refused before the save, naming the copy and the module.
void TestFolderGate::refusesANameTheFolderCannotHold() {
#ifdef Q_OS_WIN
    QSKIP("Windows reads a listed name in its code page, whose every text its file names hold");
#else
    const std::unique_ptr<MountedFolder> exfat = MountedFolder::Exfat(qint64{16} * 1024 * 1024);
    if (exfat->Path().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No exFAT image can be mounted here: ") +
                         exfat->SkipReason()));
    // The program lets go of the folder before the image is unmounted.
    const auto closeFirst = qScopeGuard([this] { m_program.reset(); });
    m_program.emplace(ToolRunner::DefaultWaitLimit, exfat->Path());
    m_program->folder.InstallTool();
    const QString module = FromLocal8BitExact("caf\xe9");
    m_program->folder.WriteState(ModulesState({module}));
    RetrieveFileListing(m_program->Context());
    QCOMPARE(m_program->window.GridCell(0, 1), module);
    m_program->window.SetGridCurrentRow(1);
    const qsizetype received = m_program->folder.Received().size();
    QCOMPARE(Remove(), module +
                           QStringLiteral(".cod in the working folder cannot be looked at: "
                                          "Invalid or incomplete multibyte or wide "
                                          "character. ") +
                           module + QStringLiteral(" was not removed from the device."));
    QCOMPARE(m_program->folder.Received().size(), received);
    QVERIFY(OnDevice(module));
#endif
}

void TestFolderGate::writesAFileWholeOrNotAtAll_data() {
    QTest::addColumn<bool>("inPieces");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("left");
    const QString temporary =
        QStringLiteral("records.txt.%1.new").arg(QCoreApplication::applicationPid());
    const QByteArray whole = "one;1;2  KB;\r\ntwo;1;2  KB;\r\nthree;1;2  KB;\r\n";
    for (const bool inPieces : {false, true}) {
        const char* const way = inPieces ? "in pieces" : "whole";
        QTest::addRow("written %s", way) << inPieces << QString() << 0 << QString() << whole;
        QTest::addRow("not renamed over the name %s", way)
            << inPieces << "rename " + temporary + " records.txt" << EROFS
            << "records.txt could not be written in the working folder: Read-only file system. "
               "The list was not written."
            << QByteArray("earlier");
        QTest::addRow("names not flushed %s", way)
            << inPieces << "sync folder" << EIO
            << "The names in the working folder %1 could not be flushed to the disk: "
               "Input/output error. The list was not written."
            << whole;
    }
    QTest::newRow("a piece fails")
        << true << "piece" << 0 << "no second piece" << QByteArray("earlier");
}

// The file is written beside its name and renamed over it, the data flushed before the rename and
// the names after it; a failure leaves the earlier file and no temporary behind.
void TestFolderGate::writesAFileWholeOrNotAtAll() {
    QFETCH(bool, inPieces);
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(QString, message);
    QFETCH(QByteArray, left);
#ifdef Q_OS_WIN
    if (error != 0)
        QSKIP("The answers injected here are POSIX error numbers and texts");
#endif
    const FolderGate& gate = m_program->gate;
    m_program->folder.WriteFile(QStringLiteral("records.txt"), "earlier");
    const QMap<QString, QByteArray> before = FolderFiles();
    observed.failing = failing;
    observed.error = error;
    ObserveEntryCalls(Observe);
    const QList<QByteArray> pieces = {"one;1;2  KB;\r\n", "two;1;2  KB;\r\nthree;1;2  KB;\r\n"};
    qsizetype next = 0;
    const auto nextPiece = [&]() -> QByteArrayView {
        if (failing == QStringLiteral("piece") && next == 1)
            throw AppError(QStringLiteral("no second piece"));
        return next < pieces.size() ? QByteArrayView(pieces[next++]) : QByteArrayView();
    };
    QString raised;
    try {
        if (inPieces)
            gate.WriteInPieces(QStringLiteral("records.txt"), nextPiece,
                               QStringLiteral("The list was not written."));
        else
            gate.WriteWhole(QStringLiteral("records.txt"), pieces.join(),
                            QStringLiteral("The list was not written."));
    } catch (const AppError& thrown) {
        raised = thrown.message();
    }
    ObserveEntryCalls(nullptr);
    QCOMPARE(raised, message.replace(QStringLiteral("%1"),
                                     QDir::toNativeSeparators(m_program->folder.Path())));
    QMap<QString, QByteArray> expected = before;
    expected[QStringLiteral("records.txt")] = left;
    QCOMPARE(FolderFiles(), expected);
    if (message.isEmpty()) {
        const qsizetype renamed =
            observed.calls.indexOf(QStringLiteral("rename records.txt.%1.new records.txt")
                                       .arg(QCoreApplication::applicationPid()));
        QVERIFY(renamed > 0);
        QCOMPARE(observed.calls.mid(renamed + 1), QStringList{QStringLiteral("sync folder")});
    }
}

QTEST_GUILESS_MAIN(TestFolderGate)
#include "tst_FolderGate.moc"
