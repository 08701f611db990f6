/*
 * Takes the working folder's lock so that only one program works in a folder, and words each way
 * of failing as a sentence for the user. The constructor runs Take, which drives the LockFile
 * through open, lock, a check that the name still reaches the locked file, read, an optional
 * take-over question, and write. It retries, up to Attempts times, whenever the name changed or
 * was cleared. Take returns an empty string on success and a refusal otherwise, which is kept in
 * m_refusal and decides whether the file is removed on close. ReportFolderRefusal shows a refusal
 * on standard error and in a dialog.
 */
#include "workfolder/FolderLock.h"

#include "base/ApplicationTitle.h"
#include "base/ProgramFiles.h"
#include "base/UserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <cstdio>

namespace {

// Each attempt either ends or has seen the name change under it (another start or end in the
// same folder at the same moment); a name that keeps changing is refused, never waited on.
constexpr int Attempts = 8;

// The system's reason as part of a sentence.
QString Reason(const QString& error) {
    // The reason is followed by ", so it will close" in the refusals, so its own closing full
    // stops go, e.g. " Access is denied. " becomes "Access is denied".
    QString reason = error.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// The shared opening of every refusal that is not about a running program; it ends in a newline so
// that the next sentence starts on its own line.
QString CannotWork(const QString& folder) {
    return QStringLiteral("Blumdrift cannot work in this folder:\n%1\n").arg(folder);
}

QString RunningRefusal(const QString& folder, const QString& lockFile) {
    return QStringLiteral("Blumdrift is already running in this folder:\n%1\nOnly one Blumdrift "
                          "can work in a folder at a time, so this one will close.\nThe running "
                          "one holds the lock file %2.")
        .arg(folder, lockFile);
}

QString NotAFileRefusal(const QString& folder, const QString& lockFile, const QString& kind) {
    return CannotWork(folder) + QStringLiteral("The name of its lock file is taken by %1:\n%2\nso "
                                               "it will close. Remove or rename it, then start "
                                               "Blumdrift again.")
                                    .arg(kind, lockFile);
}

QString CannotCreateRefusal(const QString& folder, const QString& lockFile, const QString& error) {
    return CannotWork(folder) + QStringLiteral("It cannot create its lock file there:\n%1\n%2, so "
                                               "it will close. Start it in a folder you can write "
                                               "to.")
                                    .arg(lockFile, Reason(error));
}

// `action` is what could not be done to the file: "open", "lock", "read", ...
QString FailedRefusal(const QString& folder, const QString& lockFile, const QString& action,
                      const QString& error) {
    return CannotWork(folder) + QStringLiteral("It cannot %1 its lock file there:\n%2\n%3, so it "
                                               "will close.")
                                    .arg(action, lockFile, Reason(error));
}

// QString::arg replaces every "%1", so the owner appears both in "belongs to" and in "Remove that
// file as".
QString CannotRemoveRefusal(const QString& folder, const QString& lockFile, const QString& owner,
                            const QString& error) {
    return CannotWork(folder) +
           QStringLiteral("It cannot remove or rewrite the lock file left there, which belongs to "
                          "%1:\n%2\n%3, so it will close. Remove that file as %1 or as an "
                          "administrator (for example with %4), then start Blumdrift again.")
               .arg(owner, lockFile, Reason(error), LockFile::RemoveCommand(lockFile));
}

QString KeptChangingRefusal(const QString& folder, const QString& lockFile) {
    return CannotWork(folder) + QStringLiteral("Its lock file there kept changing while it was "
                                               "being taken:\n%1\nso it will close. Start "
                                               "Blumdrift again.")
                                    .arg(lockFile);
}

QString TakeOverQuestion(const QString& lockFile, const QString& host, qint64 pid) {
    return QStringLiteral("Blumdrift on another computer, %1 (process %2), wrote the lock file of "
                          "this folder:\n%3\nThe folder may be shared with that computer or "
                          "copied from it. If Blumdrift still runs there, taking the folder over "
                          "lets two programs change the same files at once.\nTake the folder "
                          "over?")
        .arg(host, QString::number(pid), lockFile);
}

QString DeclinedRefusal(const QString& folder, const QString& lockFile, const QString& host) {
    return QStringLiteral("Blumdrift leaves this folder and its lock file to the computer %1:\n"
                          "%2\n%3\nThis one will close. Quit Blumdrift on %1 before you start it "
                          "here; if it does not run there, start Blumdrift again and answer Yes.")
        .arg(host, folder, lockFile);
}

// The lock's lines, as Qt's own lock files have them: process id, program, host name, machine
// id, boot id.
QByteArray TextOfThisProgram() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

struct Writer {
    qint64 pid = 0;
    QString host;
    // By the machine ids where the text and this computer both have one, else the host names;
    // an empty or unreadable text names nobody, so nobody elsewhere.
    bool here = true;
};

Writer WriterOf(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    Writer writer{lines.value(0).trimmed().toLongLong(),
                  QString::fromUtf8(lines.value(2).trimmed())};
    const QByteArray machineId = lines.value(3).trimmed();
    const QByteArray ourMachineId = QSysInfo::machineUniqueId();
    writer.here = !machineId.isEmpty() && !ourMachineId.isEmpty()
                      ? machineId == ourMachineId
                      : writer.host.isEmpty() || writer.host == QSysInfo::machineHostName();
    return writer;
}

} // namespace

// m_file is built from the folder handle itself, so the lock does not depend on the caller keeping
// that handle open.
FolderLock::FolderLock(const FolderHandle& folder, UserDialogs& dialogs)
    : m_folder(QDir::toNativeSeparators(folder.path)),
      m_lockPath(QDir::toNativeSeparators(QDir(folder.path).filePath(FolderLockFile))),
      m_file(folder, FolderLockFile) {
    m_refusal = Take(dialogs);
    // On a refusal the file is closed without removal, so a file that another program holds, or
    // that someone else owns, keeps its name. The lock taken before a declined take-over is
    // dropped here.
    if (!m_refusal.isEmpty())
        m_file.Close(false);
}

FolderLock::~FolderLock() {
    // The file is removed only when the lock was taken. After a refusal the constructor has
    // already closed it, so this call returns at once.
    m_file.Close(m_refusal.isEmpty());
}

QString FolderLock::Take(UserDialogs& dialogs) {
    // Kept across attempts so that a retry after MakeWritable, which reads the same writer's text
    // again, does not ask the user a second time.
    bool takeOverAgreed = false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Only Found::File leaves this switch for the lock. Changed and a removed Closed file
        // start the next attempt, and each of those attempts counts toward Attempts.
        switch (m_file.Open()) {
        case LockFile::Found::File:
            break;
        case LockFile::Found::Changed:
            continue;
        case LockFile::Found::Link:
            return NotAFileRefusal(m_folder, m_lockPath, QStringLiteral("a link"));
        case LockFile::Found::Folder:
            return NotAFileRefusal(m_folder, m_lockPath, QStringLiteral("a folder"));
        case LockFile::Found::Special:
            return NotAFileRefusal(m_folder, m_lockPath, QStringLiteral("a special file"));
        case LockFile::Found::Closed:
            // A running Blumdrift leaves its lock readable to everyone, so one that cannot be
            // opened is nobody's.
            if (!m_file.Remove())
                return CannotRemoveRefusal(m_folder, m_lockPath, m_file.Owner(), m_file.Error());
            continue;
        case LockFile::Found::CannotCreate:
            return CannotCreateRefusal(m_folder, m_lockPath, m_file.Error());
        case LockFile::Found::Failed:
            return FailedRefusal(m_folder, m_lockPath, QStringLiteral("open"), m_file.Error());
        }
        // HeldElsewhere means some other open handle holds the system lock on this file, whatever
        // its text says.
        switch (m_file.TryLock()) {
        case LockFile::Lock::Taken:
            break;
        case LockFile::Lock::HeldElsewhere:
            return RunningRefusal(m_folder, m_lockPath);
        case LockFile::Lock::Failed:
            return FailedRefusal(m_folder, m_lockPath, QStringLiteral("lock"), m_file.Error());
        }
        // The file locked may have been removed, or replaced by another start, between the open
        // and the lock: only the file at the name counts.
        const std::optional<bool> stillAtName = m_file.StillAtName();
        // nullopt means the system would not say and ends the attempt with a refusal. False means
        // the name now reaches another file or none, and the loop opens again.
        if (!stillAtName)
            return FailedRefusal(m_folder, m_lockPath, QStringLiteral("look at"), m_file.Error());
        if (!*stillAtName)
            continue;
        const std::optional<QByteArray> text = m_file.Read();
        if (!text)
            return FailedRefusal(m_folder, m_lockPath, QStringLiteral("read"), m_file.Error());
        // The text is read only to name the writer. A writer on this computer is taken over
        // without asking, since its lock would have been seen above.
        if (const Writer writer = WriterOf(*text); !writer.here && !takeOverAgreed) {
            if (!dialogs.AskYesNo(ApplicationTitle,
                                  TakeOverQuestion(m_lockPath, writer.host, writer.pid)))
                return DeclinedRefusal(m_folder, m_lockPath, writer.host);
            takeOverAgreed = true;
        }
        if (!m_file.Writable()) {
            // The owner is asked before MakeWritable, because after it the file may be gone and
            // the name would then give no owner.
            const QString owner = m_file.Owner();
            if (!m_file.MakeWritable())
                return CannotRemoveRefusal(m_folder, m_lockPath, owner, m_file.Error());
            // MakeWritable closed the file and so dropped the lock; the next attempt must open and
            // lock it anew.
            continue;
        }
        if (!m_file.Write(TextOfThisProgram()))
            return FailedRefusal(m_folder, m_lockPath, QStringLiteral("write"), m_file.Error());
        // On success m_file stays open and locked for the FolderLock's life.
        return {};
    }
    // Reached only when every attempt ended in a retry.
    return KeptChangingRefusal(m_folder, m_lockPath);
}

void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal) {
    // qPrintable converts to the local 8-bit encoding, so scripts reading standard error get the
    // same text the box shows.
    std::fputs(qPrintable(refusal + u'\n'), stderr);
    dialogs.ShowMessage(QStringLiteral("Error"), refusal, MessageIcon::Error, MessageOwner::Screen);
}
