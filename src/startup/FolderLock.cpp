#include "startup/FolderLock.h"

#include "bridge/ProgramFiles.h"
#include "bridge/UserDialogs.h"

#include <QDir>
#include <cstdio>

FolderLock::FolderLock(const QString& folder)
    : m_folder(QDir(folder).absolutePath()), m_lock(QDir(folder).absoluteFilePath(FolderLockFile)) {
    m_lock.setStaleLockTime(0);
    m_lock.tryLock(0);
}

QString FolderLock::Refusal() const {
    if (m_lock.isLocked())
        return {};
    const QString folder = QDir::toNativeSeparators(m_folder);
    if (m_lock.error() == QLockFile::LockFailedError)
        return QStringLiteral(
                   "Blumdrift is already running in this folder:\n%1\nOnly one Blumdrift "
                   "can work in a folder at a time, so this one will close.")
            .arg(folder);
    return QStringLiteral("Blumdrift cannot work in this folder:\n%1\nIt cannot create its lock "
                          "file %2 there, so it will close. Start it in a folder you can write to.")
        .arg(folder, FolderLockFile);
}

void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal) {
    std::fputs(qPrintable(refusal + u'\n'), stderr);
    dialogs.ShowMessage(QStringLiteral("Error"), refusal, MessageIcon::Error, MessageOwner::Screen);
}
