#include "support/RecordingDialogs.h"
#include "workfolder/FolderEntry.h"
#include "workfolder/FolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using Shown = RecordingDialogs::Shown;

namespace {

// How this suite's program, started with these arguments, works as another Blumdrift: it takes
// the lock of the folder, writes the refusal (empty when it holds the lock) and a NUL to standard
// output, and holds the lock until its standard input ends or it is killed.
constexpr char HoldArgument[] = "--hold";

int HoldLock(const QString& path) {
    std::optional<FolderHandle> folder = OpenFolder(path);
    if (!folder)
        return EXIT_FAILURE;
    RecordingDialogs dialogs;
    const FolderLock lock(*folder, dialogs);
    // The lock needs nothing of the caller's handle once it is made.
    CloseFolder(*folder);
    const QByteArray refusal = lock.Refusal().toUtf8();
    std::fwrite(refusal.constData(), 1, size_t(refusal.size()) + 1, stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return EXIT_SUCCESS;
}

// Another Blumdrift, a process of its own that holds (or was refused) a folder's lock.
class OtherProgram {
public:
    ~OtherProgram() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // Starts it in the folder, through `wrapper` (a command that runs it as another account)
    // when one is given, and waits until it has taken the lock or been refused; false when it
    // never answered.
    bool Start(const QString& folder, QStringList wrapper = {}) {
        const QStringList arguments{QString::fromLatin1(HoldArgument), folder};
        if (wrapper.isEmpty()) {
            m_process.start(QCoreApplication::applicationFilePath(), arguments);
        } else {
            const QString program = wrapper.takeFirst();
            m_process.start(program,
                            wrapper << QCoreApplication::applicationFilePath() << arguments);
        }
        QByteArray answer;
        while (!answer.contains('\0') && m_process.waitForReadyRead(10000))
            answer += m_process.readAllStandardOutput();
        refusal = QString::fromUtf8(answer.left(answer.indexOf('\0')));
        return answer.contains('\0');
    }

    qint64 ProcessId() const { return m_process.processId(); }

    // Ends it as a crash or the task manager would: nothing of its own runs any more.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

    QString refusal;

private:
    QProcess m_process;
};

QString LockPath(const QString& folder) {
    return QDir(folder).filePath("Blumdrift.lock");
}

// A file of the user's beside the lock, which the lock's name may reach.
QString ElsewherePath(const QString& folder) {
    return QDir(folder).filePath("elsewhere.txt");
}

bool HardLink(const QString& existing, const QString& newName) {
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t*>(newName.utf16()),
                           reinterpret_cast<const wchar_t*>(existing.utf16()), nullptr);
#else
    return link(QFile::encodeName(existing).constData(), QFile::encodeName(newName).constData()) ==
           0;
#endif
}

// The lines of a lock written on this computer by the process: process id, program, host name,
// machine id, boot id.
QByteArray LockTextHere(qint64 pid, const QByteArray& program = "Blumdrift") {
    return QByteArray::number(pid) + '\n' + program + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// A process that has run and ended.
qint64 EndedProcessId() {
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    const qint64 id = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    return id;
}

bool Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What stands at the path: a plain file's content, or what else it is.
QByteArray Snapshot(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + info.symLinkTarget().toUtf8();
    if (info.isDir())
        return "folder";
    if (!info.isFile())
        return info.exists() ? "special file" : "nothing";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file: " + file.readAll() : "unreadable file";
}

// The first line of the lock file: the process id of the program that wrote it.
QByteArray WriterOf(const QString& folder) {
    return Snapshot(LockPath(folder)).split('\n').value(0);
}

QByteArray WrittenBy(qint64 pid) {
    return "file: " + QByteArray::number(pid);
}

// The refusal's or question's text with <folder> and <lock> filled in, as the system writes them.
QString Filled(QString text, const QString& folder) {
    return text.replace("<folder>", QDir::toNativeSeparators(folder))
        .replace("<lock>", QDir::toNativeSeparators(LockPath(folder)));
}

// The folder held as the program holds it, closed at the end of the test.
std::shared_ptr<FolderHandle> Held(const QString& path) {
    std::optional<FolderHandle> opened = OpenFolder(path);
    if (!opened)
        return nullptr;
    return std::shared_ptr<FolderHandle>(new FolderHandle(*opened), [](FolderHandle* folder) {
        CloseFolder(*folder);
        delete folder;
    });
}

const QString NotAFile = QStringLiteral(
    "Blumdrift cannot work in this folder:\n<folder>\nThe name of its lock file is taken by "
    "<kind>:\n<lock>\nso it will close. Remove or rename it, then start Blumdrift again.");
const QString Running =
    QStringLiteral("Blumdrift is already running in this folder:\n<folder>\nOnly one Blumdrift "
                   "can work in a folder at a time, so this one will close.\nThe running one "
                   "holds the lock file <lock>.");
// <owner> and <reason> stand for the file's owner and the system's reason.
const QString CannotRemove = QStringLiteral(
    "Blumdrift cannot work in this folder:\n<folder>\nIt cannot remove or rewrite the lock file "
    "left there, which belongs to <owner>:\n<lock>\n<reason>, so it will close. Remove that file "
    "as <owner> or as an administrator (for example with sudo rm -- '<lock>'), then start "
    "Blumdrift again.");

} // namespace

// What stands at the lock file's name when the program starts.
enum class Found {
    EmptyFile,
    UnreadableFile,
    ReadOnlyFile,
    Folder,
    Pipe,
    Link,
    OtherComputersLock,
    EndedProcessLock,
    HardLinkedLock,
    OwnProcessLock,
    LockCopiedFromALiveFolder,
    RunningHolder,
    LockInReadOnlyFolder,
    ReadOnlyLockInReadOnlyFolder,
};
Q_DECLARE_METATYPE(Found)

class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsTheFolderUntilItEnds();
    void takesOverOnlyWhatNobodyHolds_data();
    void takesOverOnlyWhatNobodyHolds();
    void takesOverTheLockOfAKilledProgram();
    void takesOverAnotherAccountsEndedLock_data();
    void takesOverAnotherAccountsEndedLock();
    void refusesAFolderWhereNoLockCanBeCreated();
    void reportsTheRefusalOnTheScreen();

private:
    // Puts `found` at the lock file's name; a reason to skip where this system cannot.
    QString Prepare(Found found, const QString& folder);

    // The other Blumdrift of the running holder and of the copied lock.
    std::optional<OtherProgram> m_other;
    std::optional<QTemporaryDir> m_otherFolder;
};

QString TestFolderLock::Prepare(Found found, const QString& folder) {
    const QString lock = LockPath(folder);
    switch (found) {
    case Found::EmptyFile:
        Write(lock, {});
        break;
    case Found::UnreadableFile:
        Write(lock, {});
        QFile::setPermissions(lock, {});
        if (QFile(lock).open(QIODevice::ReadOnly))
            return QStringLiteral("The file stays readable: running as root, which reads any "
                                  "file, or on Windows, where the file is only marked read-only");
        break;
    case Found::ReadOnlyFile:
        // On Windows the read-only mark, as `attrib +r` leaves it.
        Write(lock, LockTextHere(EndedProcessId()));
        QFile::setPermissions(lock, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        break;
    case Found::Folder:
        QDir(folder).mkdir("Blumdrift.lock");
        break;
    case Found::OtherComputersLock:
        Write(lock, "4242\nBlumdrift\nfar-away\nfar-away-machine-id\nfar-away-boot-id\n");
        break;
    case Found::EndedProcessLock: {
        const qint64 ended = EndedProcessId();
        if (ended == 0)
            return QStringLiteral("No child process could be started");
        Write(lock, LockTextHere(ended));
        break;
    }
    case Found::HardLinkedLock:
        Write(ElsewherePath(folder), LockTextHere(EndedProcessId()));
        if (!HardLink(ElsewherePath(folder), lock))
            return QStringLiteral("This file system makes no hard links");
        break;
    case Found::OwnProcessLock:
        // What a killed program leaves when Windows gives its number to the next one.
        Write(lock, LockTextHere(QCoreApplication::applicationPid()));
        break;
    case Found::LockCopiedFromALiveFolder:
        // A backup or a sync of a folder that a Blumdrift holds: the text names a live program.
        m_otherFolder.emplace();
        m_other.emplace();
        if (!m_other->Start(m_otherFolder->path()) || !m_other->refusal.isEmpty())
            return QStringLiteral("The other Blumdrift did not take its folder: ") +
                   m_other->refusal;
        QFile::copy(LockPath(m_otherFolder->path()), lock);
        break;
    case Found::RunningHolder:
        m_other.emplace();
        if (!m_other->Start(folder) || !m_other->refusal.isEmpty())
            return QStringLiteral("The other Blumdrift did not take the folder: ") +
                   m_other->refusal;
        break;
#ifdef Q_OS_WIN
    case Found::Pipe:
        return QStringLiteral("Windows keeps named pipes out of folders");
    case Found::Link:
        return QStringLiteral("QFile::link makes a shortcut on Windows, which is a plain file");
    case Found::LockInReadOnlyFolder:
    case Found::ReadOnlyLockInReadOnlyFolder:
        return QStringLiteral("Windows removes files from a read-only folder all the same");
#else
    case Found::Pipe:
        // exFAT through FUSE, for one, fails the call and may leave a plain file behind.
        if (mkfifo(QFile::encodeName(lock).constData(), 0600) != 0)
            return QStringLiteral("The FIFO could not be made: ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        break;
    case Found::Link:
        Write(ElsewherePath(folder), "kept");
        QFile::link(ElsewherePath(folder), lock);
        break;
    case Found::LockInReadOnlyFolder:
    case Found::ReadOnlyLockInReadOnlyFolder:
        Write(lock, LockTextHere(EndedProcessId()));
        if (found == Found::ReadOnlyLockInReadOnlyFolder)
            QFile::setPermissions(lock, QFile::ReadOwner);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable())
            return QStringLiteral("The folder stays writable: running as root, which writes "
                                  "any folder");
        break;
#endif
    }
    return QFileInfo::exists(lock) || QFileInfo(lock).isSymLink()
               ? QString()
               : QStringLiteral("Nothing could be put at the lock file's name");
}

// While held, the text stays readable to others (a backup, another account's start, whatever the
// user's umask); at the end the file goes, and the folder can be taken again.
void TestFolderLock::holdsTheFolderUntilItEnds() {
    const QTemporaryDir folder;
    const auto handle = Held(folder.path());
    QVERIFY(handle);
    RecordingDialogs dialogs;
    {
#ifndef Q_OS_WIN
        const mode_t umaskBefore = umask(077);
        const auto restore = qScopeGuard([&] { umask(umaskBefore); });
#endif
        const FolderLock lock(*handle, dialogs);
        QCOMPARE(lock.Refusal(), QString());
        QCOMPARE(Snapshot(LockPath(folder.path())),
                 "file: " + LockTextHere(QCoreApplication::applicationPid(), "tst_FolderLock"));
#ifndef Q_OS_WIN
        QVERIFY(QFileInfo(LockPath(folder.path())).permission(QFile::ReadOther));
#endif
    }
    QVERIFY(!QFile::exists(LockPath(folder.path())));
    QCOMPARE(FolderLock(*handle, dialogs).Refusal(), QString());
    QCOMPARE(dialogs.shown, QList<Shown>());
}

// In the texts <folder> and <lock> stand for the folder and its lock file, as the system writes
// them.
void TestFolderLock::takesOverOnlyWhatNobodyHolds_data() {
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusal");

    const QString question = QStringLiteral(
        "Blumdrift on another computer, far-away (process 4242), wrote the lock file of this "
        "folder:\n<lock>\nThe folder may be shared with that computer or copied from it. If "
        "Blumdrift still runs there, taking the folder over lets two programs change the same "
        "files at once.\nTake the folder over?");

    QTest::newRow("empty file, left by a crash while it was written")
        << Found::EmptyFile << false << QString() << QString();
    QTest::newRow("unreadable file") << Found::UnreadableFile << false << QString() << QString();
    QTest::newRow("read-only lock of a program that has ended")
        << Found::ReadOnlyFile << false << QString() << QString();
    QTest::newRow("folder") << Found::Folder << false << QString()
                            << QString(NotAFile).replace("<kind>", "a folder");
    QTest::newRow("pipe, which would block a reader")
        << Found::Pipe << false << QString()
        << QString(NotAFile).replace("<kind>", "a special file");
    QTest::newRow("link to a plain file")
        << Found::Link << false << QString() << QString(NotAFile).replace("<kind>", "a link");
    QTest::newRow("another computer's lock, taken over")
        << Found::OtherComputersLock << true << question << QString();
    QTest::newRow("another computer's lock, left to it")
        << Found::OtherComputersLock << false << question
        << QStringLiteral(
               "Blumdrift leaves this folder and its lock file to the computer far-away:\n"
               "<folder>\n<lock>\nThis one will close. Quit Blumdrift on far-away before you "
               "start it here; if it does not run there, start Blumdrift again and answer Yes.");
    QTest::newRow("lock of a process that has ended")
        << Found::EndedProcessLock << false << QString() << QString();
    QTest::newRow("ended lock that is also someone's file, by a hard link")
        << Found::HardLinkedLock << false << QString() << QString();
    QTest::newRow("lock naming this process, which a dead holder's number handed on gives")
        << Found::OwnProcessLock << false << QString() << QString();
    QTest::newRow("lock copied from a folder that a running Blumdrift holds")
        << Found::LockCopiedFromALiveFolder << false << QString() << QString();
    QTest::newRow("lock of a running Blumdrift")
        << Found::RunningHolder << false << QString() << Running;
    QTest::newRow("left lock in a read-only folder, rewritten")
        << Found::LockInReadOnlyFolder << false << QString() << QString();
    QTest::newRow("left read-only lock in a read-only folder")
        << Found::ReadOnlyLockInReadOnlyFolder << false << QString()
        << QString(CannotRemove).replace("<reason>", "Permission denied");
}

void TestFolderLock::takesOverOnlyWhatNobodyHolds() {
    QFETCH(Found, found);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, refusal);
    const QTemporaryDir folder;
    // Lets the folder be cleaned up after the read-only cases, and ends the other program.
    const auto restore = qScopeGuard([&] {
        m_other.reset();
        m_otherFolder.reset();
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (const QString skip = Prepare(found, folder.path()); !skip.isEmpty())
        QSKIP(qPrintable(skip));
    // The account running the suite.
    refusal.replace("<owner>", QFileInfo(LockPath(folder.path())).owner());
    const QByteArray before = Snapshot(LockPath(folder.path()));
    const QByteArray elsewhere = Snapshot(ElsewherePath(folder.path()));
    const auto handle = Held(folder.path());
    QVERIFY(handle);
    RecordingDialogs dialogs;
    dialogs.QueueYesNo(yes);

    const FolderLock lock(*handle, dialogs);

    QCOMPARE(lock.Refusal(), Filled(refusal, folder.path()));
    QList<Shown> asked;
    if (!question.isEmpty())
        asked << Shown{"yesno", "Blumdrift", Filled(question, folder.path())};
    QCOMPARE(dialogs.shown, asked);
    // Held: the lock names this process. Refused: what was there stays as it was. Nothing else
    // changes either way.
    QCOMPARE(Snapshot(ElsewherePath(folder.path())), elsewhere);
    if (refusal.isEmpty())
        QCOMPARE(WriterOf(folder.path()), WrittenBy(QCoreApplication::applicationPid()));
    else
        QCOMPARE(Snapshot(LockPath(folder.path())), before);
}

// A killed program cannot remove its lock file, and the next one may get its process number
// (Windows hands numbers on at once): the system's lock ended with it, so the folder is free.
void TestFolderLock::takesOverTheLockOfAKilledProgram() {
    const QTemporaryDir folder;
    OtherProgram killed;
    QVERIFY(killed.Start(folder.path()));
    QCOMPARE(killed.refusal, QString());
    const qint64 killedId = killed.ProcessId();
    killed.Kill();
    QCOMPARE(WriterOf(folder.path()), WrittenBy(killedId));

    OtherProgram next;
    QVERIFY(next.Start(folder.path()));
    QCOMPARE(next.refusal, QString());
    QCOMPARE(WriterOf(folder.path()), WrittenBy(next.ProcessId()));
}

// An ordinary account's start finds an ended program's lock that another account owns: what a
// crashed `sudo blumdrift` leaves in the user's own folder, or a folder that two accounts share.
// Whether it may be taken over is the folder's to say: a sticky folder lets only the file's owner
// remove it.
void TestFolderLock::takesOverAnotherAccountsEndedLock_data() {
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("lockOwner");
    QTest::addColumn<QString>("refusal");

    constexpr uint user = 4242;
    constexpr uint otherUser = 4243;
    QTest::newRow("the user's own folder, a lock of root's") << user << 0755u << 0u << QString();
    QTest::newRow("a folder that accounts share, a lock of another user's")
        << 0u << 0777u << otherUser << QString();
    QTest::newRow("a sticky shared folder, a lock of root's")
        << 0u << 01777u << 0u
        << QString(CannotRemove)
               .replace("<owner>", "root")
               .replace("<reason>", "Operation not permitted");
}

void TestFolderLock::takesOverAnotherAccountsEndedLock() {
#ifdef Q_OS_WIN
    QSKIP("Accounts are switched on Linux only; Windows' own permissions decide there");
#else
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderMode);
    QFETCH(uint, lockOwner);
    QFETCH(QString, refusal);
    constexpr uint user = 4242;
    if (geteuid() != 0)
        QSKIP("Needs root to leave a file that another account owns; CI runs as root");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv (util-linux) is not installed");
    for (QFileInfo step(QCoreApplication::applicationFilePath()); !step.isRoot();
         step.setFile(step.absolutePath()))
        if (!step.permission(QFile::ExeOther))
            QSKIP(qPrintable("Another account cannot run this suite from here: " +
                             step.absoluteFilePath() + " is not open to everyone"));

    QTemporaryDir base;
    QVERIFY(chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QString folder = base.filePath("folder");
    const QByteArray folderName = QFile::encodeName(folder);
    QVERIFY(QDir().mkdir(folder));
    // exFAT, for one, gives every file the owner it was mounted with.
    if (chown(folderName.constData(), user, user) != 0)
        QSKIP(qPrintable(QStringLiteral("This file system keeps no owner of a file's own: ") +
                         QString::fromLocal8Bit(std::strerror(errno))));
    QVERIFY(chown(folderName.constData(), folderOwner, folderOwner) == 0);
    QVERIFY(chmod(folderName.constData(), mode_t(folderMode)) == 0);
    const QByteArray lockName = QFile::encodeName(LockPath(folder));
    QVERIFY(Write(LockPath(folder), LockTextHere(EndedProcessId())));
    QVERIFY(chown(lockName.constData(), lockOwner, lockOwner) == 0);
    QVERIFY(chmod(lockName.constData(), 0644) == 0);
    const QByteArray before = Snapshot(LockPath(folder));

    OtherProgram start;
    QVERIFY(start.Start(folder, {setpriv, QStringLiteral("--reuid=%1").arg(user),
                                 QStringLiteral("--regid=%1").arg(user),
                                 QStringLiteral("--clear-groups"), QStringLiteral("--")}));

    QCOMPARE(start.refusal, Filled(refusal, folder));
    struct stat status {};
    QVERIFY(lstat(lockName.constData(), &status) == 0);
    if (refusal.isEmpty()) {
        QCOMPARE(WriterOf(folder), WrittenBy(start.ProcessId()));
        QCOMPARE(uint(status.st_uid), user);
    } else {
        QCOMPARE(Snapshot(LockPath(folder)), before);
        QCOMPARE(uint(status.st_uid), lockOwner);
    }
#endif
}

// The folder held, then removed: the lock cannot be created in it, and the refusal says why.
void TestFolderLock::refusesAFolderWhereNoLockCanBeCreated() {
    const QTemporaryDir base;
    const QString folder = base.filePath("removed");
    QVERIFY(QDir().mkdir(folder));
    const auto handle = Held(folder);
    QVERIFY(handle);
    QVERIFY(QDir().rmdir(folder));
#ifdef Q_OS_WIN
    const QString reason = QStringLiteral("Path not found");
#else
    const QString reason = QStringLiteral("No such file or directory");
#endif
    RecordingDialogs dialogs;
    QCOMPARE(FolderLock(*handle, dialogs).Refusal(),
             Filled("Blumdrift cannot work in this folder:\n<folder>\nIt cannot create its lock "
                    "file there:\n<lock>\n" +
                        reason + ", so it will close. Start it in a folder you can write to.",
                    folder));
}

void TestFolderLock::reportsTheRefusalOnTheScreen() {
    RecordingDialogs dialogs;
    ReportFolderRefusal(dialogs, "Blumdrift is already running in this folder");
    QCOMPARE(dialogs.shown,
             (QList<Shown>{{"message", "Error", "Blumdrift is already running in this folder",
                            MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}}));
}

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], HoldArgument) == 0)
        return HoldLock(QString::fromLocal8Bit(argv[2]));
    TestFolderLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FolderLock.moc"
