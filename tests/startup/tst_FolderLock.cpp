/*
 * Tests FolderLock, which claims a working folder through a lock file and, when it cannot, gives a
 * text through Refusal() and may ask or tell through the dialogs it is given. In the table-driven
 * test, Prepare puts one Found situation at the lock file's name and returns a skip reason where
 * the system cannot. For lock files it copies the lines QLockFile writes on this computer and
 * changes the process id, host name or machine id. The test snapshots the path, builds a
 * FolderLock, and compares the refusal, the questions recorded and what stands at the path
 * afterwards. The running-holder case keeps a second FolderLock in m_holder, which the scope guard
 * ends with each row.
 */
#include "startup/FolderLock.h"
#include "support/RecordingDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using Shown = RecordingDialogs::Shown;

// What stands at the lock file's name when the program starts.
enum class Found {
    EmptyFile,
    UnreadableFile,
    Folder,
    Pipe,
    Link,
    // A lock copied from this computer's but with another process id, host name and machine id, so
    // that it seems written elsewhere.
    OtherComputersLock,
    EndedProcessLock,
    // Here no file is written: a live FolderLock kept in m_holder holds the name.
    RunningHolder,
    LockInReadOnlyFolder,
};
// Lets QTest::addColumn<Found> and QFETCH carry the enum through the data table.
Q_DECLARE_METATYPE(Found)

class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsTheFolderUntilItEnds();
    void takesOverOnlyWhatNobodyHolds_data();
    void takesOverOnlyWhatNobodyHolds();
    void refusesAFolderWhereNoLockCanBeCreated();
    void reportsTheRefusalOnTheScreen();

private:
    // Puts `found` at the lock file's name; a reason to skip where this system cannot.
    QString Prepare(Found found, const QTemporaryDir& folder);

    // A second program in the folder, for the running holder. The smoke test starts a second
    // process; within one process the holder is alive all the same.
    std::optional<FolderLock> m_holder;
    // Given to the holder's FolderLock instead of the dialogs each row records, so that the
    // holder's own start adds nothing to the compared list.
    RecordingDialogs m_holderDialogs;
};

namespace {

QString LockPath(const QTemporaryDir& folder) {
    // Every check on the lock file goes through this one path, so a FolderLock that used another
    // name would fail each row.
    return folder.filePath("Blumdrift.lock");
}

// The lines of a lock taken on this computer, as QLockFile writes them: process id, program, host
// name, machine id, boot id.
QList<QByteArray> LinesOfALockTakenHere() {
    // A scratch folder keeps the probe lock away from the tested folder; it is declared first, so
    // it is removed last, after the lock is released.
    const QTemporaryDir scratch;
    QLockFile lock(scratch.filePath("probe.lock"));
    QFile written(scratch.filePath("probe.lock"));
    // tryLock(0) does not wait; on any failure the empty list makes Prepare skip, because it needs
    // at least five lines.
    if (!lock.tryLock(0) || !written.open(QIODevice::ReadOnly))
        return {};
    // For the five fields written one per line, this gives at least five entries: index 0 is the
    // process id, 2 the host name and 3 the machine id.
    return written.readAll().split('\n');
}

// A process that has run and ended.
qint64 EndedProcessId() {
    QProcess ended;
    // The test binary run with -functions lists its test functions and exits, so the id belongs to
    // a process that is known to have ended.
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    // 0 when the child could not start, which Prepare turns into a skip.
    const qint64 id = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    return id;
}

bool Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    // True only if every byte is written; empty content gives true as soon as the file opens,
    // since 0 equals 0.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What stands at the path: a plain file's content, or what else it is.
QByteArray Snapshot(const QString& path) {
    const QFileInfo info(path);
    // Links are checked first because isDir and isFile follow them, so a link to a plain file
    // would otherwise read as that file's content.
    if (info.isSymLink())
        return "link to " + info.symLinkTarget().toUtf8();
    if (info.isDir())
        return "folder";
    if (!info.isFile())
        return info.exists() ? "special file" : "nothing";
    QFile file(path);
    // An unreadable file gets a value of its own, so a refused row can still check that it stayed
    // as it was.
    return file.open(QIODevice::ReadOnly) ? "file: " + file.readAll() : "unreadable file";
}

} // namespace

QString TestFolderLock::Prepare(Found found, const QTemporaryDir& folder) {
    const QString lock = LockPath(folder);
    QList<QByteArray> lines = LinesOfALockTakenHere();
    if (lines.size() < 5)
        return QStringLiteral("QLockFile wrote no lock to copy");
    switch (found) {
    case Found::EmptyFile:
        Write(lock, {});
        break;
    case Found::UnreadableFile:
        Write(lock, {});
        // With no permissions at all, the open below fails unless the process reads any file
        // anyway.
        QFile::setPermissions(lock, {});
        if (QFile(lock).open(QIODevice::ReadOnly))
            return QStringLiteral("The file stays readable: running as root, which reads any "
                                  "file, or on Windows, where the file is only marked read-only");
        break;
    case Found::Folder:
        QDir(folder.path()).mkdir("Blumdrift.lock");
        break;
    case Found::OtherComputersLock:
        // These values appear in the expected question text, where the program names the far
        // computer and its process.
        lines[0] = "4242";
        lines[2] = "far-away";
        lines[3] = "far-away-machine-id";
        Write(lock, lines.join('\n'));
        break;
    case Found::EndedProcessLock: {
        const qint64 ended = EndedProcessId();
        if (ended == 0)
            return QStringLiteral("No child process could be started");
        // The ended process's id with this computer's host and machine id makes the lock one that
        // nobody holds.
        lines[0] = QByteArray::number(ended);
        Write(lock, lines.join('\n'));
        break;
    }
    case Found::RunningHolder:
        // A real FolderLock on the same folder, so that the one under test meets a lock held by a
        // live owner.
        m_holder.emplace(folder.path(), m_holderDialogs);
        break;
#ifdef Q_OS_WIN
    case Found::Pipe:
        return QStringLiteral("Windows keeps named pipes out of folders");
    case Found::Link:
        return QStringLiteral("QFile::link makes a shortcut on Windows, which is a plain file");
    case Found::LockInReadOnlyFolder:
        return QStringLiteral("Windows removes files from a read-only folder all the same");
#else
    case Found::Pipe:
        // A FIFO with owner read and write: opening it to read would block until a writer came.
        mkfifo(QFile::encodeName(lock).constData(), 0600);
        break;
    case Found::Link:
        Write(folder.filePath("elsewhere.txt"), "kept");
        // The link's target exists and holds "kept", so the snapshot shows the link and a refused
        // row checks that it is still there.
        QFile::link(folder.filePath("elsewhere.txt"), lock);
        break;
    case Found::LockInReadOnlyFolder:
        Write(lock, {});
        // Read and enter only: the lock can be seen but not removed; the check below catches root,
        // which can write anyway.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder.path()).isWritable())
            return QStringLiteral("The folder stays writable: running as root, which writes "
                                  "any folder");
        break;
#endif
    }
    // exists() follows links, so a link is also checked for itself; any case that made nothing
    // gives a skip reason.
    return QFileInfo::exists(lock) || QFileInfo(lock).isSymLink()
               ? QString()
               : QStringLiteral("Nothing could be put at the lock file's name");
}

// Held while the lock lives, the file is removed when it ends, a new lock then takes the folder
// again, and no dialog appears on the way.
void TestFolderLock::holdsTheFolderUntilItEnds() {
    const QTemporaryDir folder;
    RecordingDialogs dialogs;
    {
        const FolderLock lock(folder.path(), dialogs);
        QCOMPARE(lock.Refusal(), QString());
        QVERIFY(QFile::exists(LockPath(folder)));
    }
    QVERIFY(!QFile::exists(LockPath(folder)));
    // This temporary FolderLock ends with the statement, so the folder is also released again
    // before the check on the dialogs.
    QCOMPARE(FolderLock(folder.path(), dialogs).Refusal(), QString());
    QCOMPARE(dialogs.shown, QList<Shown>());
}

// In the texts <folder> and <lock> stand for the folder and its lock file, as the system writes
// them.
void TestFolderLock::takesOverOnlyWhatNobodyHolds_data() {
    QTest::addColumn<Found>("found");
    // yes is the queued answer to a question; an empty question means no dialog is expected, and
    // an empty refusal means the folder is taken.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusal");

    // One text for each thing that is not a lock file; each row puts its kind in place of <kind>.
    const QString notAFile = QStringLiteral(
        "Blumdrift cannot work in this folder:\n<folder>\nThe name of its lock file is taken by "
        "<kind>:\n<lock>\nso it will close. Remove or rename it, then start Blumdrift again.");
    const QString question = QStringLiteral(
        "Blumdrift on another computer, far-away (process 4242), wrote the lock file of this "
        "folder:\n<lock>\nThe folder may be shared with that computer or copied from it. If "
        "Blumdrift "
        "still runs there, taking the folder over lets two programs change the same files at "
        "once.\nTake the folder over?");

    // Rows whose question and refusal are both empty are taken over without a word.
    QTest::newRow("empty file, left by a crash while it was written")
        << Found::EmptyFile << false << QString() << QString();
    QTest::newRow("unreadable file") << Found::UnreadableFile << false << QString() << QString();
    QTest::newRow("folder") << Found::Folder << false << QString()
                            << QString(notAFile).replace("<kind>", "a folder");
    QTest::newRow("pipe, which would block a reader")
        << Found::Pipe << false << QString()
        << QString(notAFile).replace("<kind>", "a special file");
    QTest::newRow("link to a plain file")
        << Found::Link << false << QString() << QString(notAFile).replace("<kind>", "a link");
    QTest::newRow("another computer's lock, taken over")
        << Found::OtherComputersLock << true << question << QString();
    QTest::newRow("another computer's lock, left to it")
        << Found::OtherComputersLock << false << question
        << QStringLiteral(
               "Blumdrift leaves this folder to the computer far-away:\n<folder>\nThis one "
               "will close. Quit Blumdrift on far-away before you start it here; if it "
               "does not run there, start Blumdrift again and answer Yes.");
    QTest::newRow("lock of a process that has ended")
        << Found::EndedProcessLock << false << QString() << QString();
    QTest::newRow("lock of a running Blumdrift")
        << Found::RunningHolder << false << QString()
        << QStringLiteral(
               "Blumdrift is already running in this folder:\n<folder>\nOnly one Blumdrift "
               "can work in a folder at a time, so this one will close.\nThe running "
               "one holds the lock file <lock>.");
    QTest::newRow("left lock in a read-only folder")
        << Found::LockInReadOnlyFolder << false << QString()
        << QStringLiteral(
               "Blumdrift cannot work in this folder:\n<folder>\nIt cannot remove the lock "
               "file left there:\n<lock>\nso it will close. Remove that file, then start "
               "Blumdrift again.");
}

void TestFolderLock::takesOverOnlyWhatNobodyHolds() {
    QFETCH(Found, found);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, refusal);
    const QTemporaryDir folder;
    // Lets the folder be cleaned up after the read-only case, and ends the holder before that.
    const auto restore = qScopeGuard([&] {
        m_holder.reset();
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (const QString skip = Prepare(found, folder); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    const QString lockPath = LockPath(folder);
    // Taken before the FolderLock exists, so that a refused row can show that nothing at the path
    // was changed.
    const QByteArray before = Snapshot(lockPath);
    RecordingDialogs dialogs;
    // Used only if the FolderLock asks; with no question, the queued answer is never taken.
    dialogs.QueueYesNo(yes);

    const FolderLock lock(folder.path(), dialogs);

    // The text is taken by value, so the row's strings stay as they are, and both placeholders are
    // filled in the native form the program shows.
    const auto filled = [&](QString text) {
        return text.replace("<folder>", QDir::toNativeSeparators(folder.path()))
            .replace("<lock>", QDir::toNativeSeparators(lockPath));
    };
    QCOMPARE(lock.Refusal(), filled(refusal));
    QList<Shown> asked;
    if (!question.isEmpty())
        asked << Shown{"yesno", "Blumdrift", filled(question)};
    QCOMPARE(dialogs.shown, asked);
    // Held: the lock names this process. Refused: what was there stays as it was.
    if (refusal.isEmpty())
        QCOMPARE(Snapshot(lockPath).split('\n').value(0),
                 "file: " + QByteArray::number(QCoreApplication::applicationPid()));
    else
        QCOMPARE(Snapshot(lockPath), before);
}

void TestFolderLock::refusesAFolderWhereNoLockCanBeCreated() {
    const QTemporaryDir folder;
    // The subfolder is never created, so no lock file can be written in it.
    const QString missing = folder.filePath("missing");
    RecordingDialogs dialogs;
    QCOMPARE(FolderLock(missing, dialogs).Refusal(),
             "Blumdrift cannot work in this folder:\n" + QDir::toNativeSeparators(missing) +
                 "\nIt cannot create its lock file Blumdrift.lock there, so it will close. Start "
                 "it in a folder you can write to.");
}

void TestFolderLock::reportsTheRefusalOnTheScreen() {
    RecordingDialogs dialogs;
    ReportFolderRefusal(dialogs, "Blumdrift is already running in this folder");
    // A refusal is shown as an error message with the caption Error, normal echo and the screen as
    // its owner.
    QCOMPARE(dialogs.shown,
             (QList<Shown>{{"message", "Error", "Blumdrift is already running in this folder",
                            MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}}));
}

// Runs the suite on a QCoreApplication without a GUI; the dialogs are recorded and never shown.
QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_FolderLock.moc"
