#include "startup/FolderLock.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Shown = RecordingDialogs::Shown;

// A second program in the folder is the smoke test's to start; within one process a second lock
// on the folder is refused all the same, since the holder's process is alive.
class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsTheFolderUntilItEnds();
    void refusesAFolderThatIsHeld();
    void refusesAFolderWhereNoLockCanBeCreated();
    void reportsTheRefusalOnTheScreen();
};

void TestFolderLock::holdsTheFolderUntilItEnds() {
    const QTemporaryDir folder;
    {
        const FolderLock lock(folder.path());
        QCOMPARE(lock.Refusal(), QString());
        QVERIFY(QFile::exists(folder.filePath("Blumdrift.lock")));
    }
    QVERIFY(!QFile::exists(folder.filePath("Blumdrift.lock")));
    QCOMPARE(FolderLock(folder.path()).Refusal(), QString());
}

void TestFolderLock::refusesAFolderThatIsHeld() {
    const QTemporaryDir folder;
    const FolderLock first(folder.path());
    const FolderLock second(folder.path());
    QCOMPARE(first.Refusal(), QString());
    QCOMPARE(second.Refusal(),
             "Blumdrift is already running in this folder:\n" +
                 QDir::toNativeSeparators(folder.path()) +
                 "\nOnly one Blumdrift can work in a folder at a time, so this one will close.");
}

void TestFolderLock::refusesAFolderWhereNoLockCanBeCreated() {
    const QTemporaryDir folder;
    const QString missing = folder.filePath("missing");
    QCOMPARE(FolderLock(missing).Refusal(),
             "Blumdrift cannot work in this folder:\n" + QDir::toNativeSeparators(missing) +
                 "\nIt cannot create its lock file Blumdrift.lock there, so it will close. Start "
                 "it in a folder you can write to.");
}

void TestFolderLock::reportsTheRefusalOnTheScreen() {
    RecordingDialogs dialogs;
    ReportFolderRefusal(dialogs, "Blumdrift is already running in this folder");
    QCOMPARE(dialogs.shown,
             (QList<Shown>{{"message", "Error", "Blumdrift is already running in this folder",
                            MessageIcon::Error, TextEcho::Normal, MessageOwner::Screen}}));
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_FolderLock.moc"
