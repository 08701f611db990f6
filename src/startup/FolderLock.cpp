#include "startup/FolderLock.h"

#include "base/ApplicationTitle.h"
#include "base/ProgramFiles.h"
#include "base/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cstdio>

namespace {

QString RunningRefusal(const QString& folder, const QString& lockFile) {
    return QStringLiteral("Blumdrift is already running in this folder:\n%1\nOnly one Blumdrift "
                          "can work in a folder at a time, so this one will close.\nThe running "
                          "one holds the lock file %2.")
        .arg(folder, lockFile);
}

QString CannotCreateRefusal(const QString& folder) {
    return QStringLiteral("Blumdrift cannot work in this folder:\n%1\nIt cannot create its lock "
                          "file %2 there, so it will close. Start it in a folder you can write to.")
        .arg(folder, FolderLockFile);
}

QString NotAFileRefusal(const QString& folder, const QString& lockFile, const QFileInfo& found) {
    const QString kind = found.isSymLink() ? QStringLiteral("a link")
                         : found.isDir()   ? QStringLiteral("a folder")
                                           : QStringLiteral("a special file");
    return QStringLiteral("Blumdrift cannot work in this folder:\n%1\nThe name of its lock file "
                          "is taken by %2:\n%3\nso it will close. Remove or rename it, then start "
                          "Blumdrift again.")
        .arg(folder, kind, lockFile);
}

QString CannotRemoveRefusal(const QString& folder, const QString& lockFile) {
    return QStringLiteral("Blumdrift cannot work in this folder:\n%1\nIt cannot remove the lock "
                          "file left there:\n%2\nso it will close. Remove that file, then start "
                          "Blumdrift again.")
        .arg(folder, lockFile);
}

QString TakeOverQuestion(const QString& lockFile, const QString& host, qint64 pid) {
    return QStringLiteral("Blumdrift on another computer, %1 (process %2), wrote the lock file of "
                          "this folder:\n%3\nThe folder may be shared with that computer or "
                          "copied from it. If Blumdrift still runs there, taking the folder over "
                          "lets two programs change the same files at once.\nTake the folder "
                          "over?")
        .arg(host, QString::number(pid), lockFile);
}

QString DeclinedRefusal(const QString& folder, const QString& host) {
    return QStringLiteral("Blumdrift leaves this folder to the computer %1:\n%2\nThis one will "
                          "close. Quit Blumdrift on %1 before you start it here; if it does not "
                          "run there, start Blumdrift again and answer Yes.")
        .arg(host, folder);
}

// Whether the lock was written on this computer, by QLockFile's own rule: the machine ids where
// the lock and this computer both have one, else the host names.
bool WrittenHere(const QString& lockFile, const QString& host) {
    QFile lock(lockFile);
    // The lock's lines: process id, program, host name, machine id, boot id.
    const QByteArray machineId = lock.open(QIODevice::ReadOnly | QIODevice::Text)
                                     ? lock.readAll().split('\n').value(3)
                                     : QByteArray();
    const QByteArray ourMachineId = QSysInfo::machineUniqueId();
    if (!machineId.isEmpty() && !ourMachineId.isEmpty())
        return machineId == ourMachineId;
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

} // namespace

FolderLock::FolderLock(const QString& folder, UserDialogs& dialogs)
    : m_lock(QDir(folder).absoluteFilePath(FolderLockFile)) {
    m_lock.setStaleLockTime(0);
    m_refusal = Take(QDir::toNativeSeparators(QDir(folder).absolutePath()), dialogs);
}

QString FolderLock::Take(const QString& folder, UserDialogs& dialogs) {
    const QString lockFile = QDir::toNativeSeparators(m_lock.fileName());
    // Looked at before QLockFile reads whatever it finds: reading a pipe waits for a writer
    // forever, and a link leads elsewhere.
    if (const QFileInfo found(m_lock.fileName());
        found.isSymLink() || (found.exists() && !found.isFile()))
        return NotAFileRefusal(folder, lockFile, found);
    if (m_lock.tryLock(0))
        return {};
    if (m_lock.error() != QLockFile::LockFailedError)
        return CannotCreateRefusal(folder);
    // QLockFile has already taken over a lock of this computer whose process has ended, so one
    // written here is held by a running program. An empty or unreadable lock names nobody.
    qint64 pid = 0;
    QString host;
    if (m_lock.getLockInfo(&pid, &host, nullptr)) {
        if (WrittenHere(m_lock.fileName(), host))
            return RunningRefusal(folder, lockFile);
        if (!dialogs.AskYesNo(ApplicationTitle, TakeOverQuestion(lockFile, host, pid)))
            return DeclinedRefusal(folder, host);
    }
    if (!RemoveFoundLock())
        return CannotRemoveRefusal(folder, lockFile);
    if (m_lock.tryLock(0))
        return {};
    // Another Blumdrift took the folder in the meantime.
    return m_lock.error() == QLockFile::LockFailedError ? RunningRefusal(folder, lockFile)
                                                        : CannotCreateRefusal(folder);
}

bool FolderLock::RemoveFoundLock() {
    // QLockFile's own removal leaves the file alone while a running program holds it open (one
    // still writing its lock), but it opens the file to write; a file this user may not write
    // goes by its name alone.
    return m_lock.removeStaleLockFile() ||
           (!QFileInfo(m_lock.fileName()).isWritable() && QFile::remove(m_lock.fileName()));
}

void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal) {
    std::fputs(qPrintable(refusal + u'\n'), stderr);
    dialogs.ShowMessage(QStringLiteral("Error"), refusal, MessageIcon::Error, MessageOwner::Screen);
}
