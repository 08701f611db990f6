#pragma once

#include <QLockFile>
#include <QString>

class UserDialogs;

// One program per working folder: two would set each other's copies aside and delete each
// other's captures. The lock file names the program's process and computer. A lock held by a
// running program on this computer never counts as stale, however long it runs; one whose owner
// cannot be shown to be running here (its process has ended, or the file is empty, as a crash
// while it was written leaves it, or cannot be read) is taken over; one from another computer
// only when the user agrees. Anything but a plain file at its name is left to the user.
class FolderLock {
public:
    // Tries once, without waiting, to take the lock in the folder; asks through `dialogs` before
    // taking over another computer's lock.
    FolderLock(const QString& folder, UserDialogs& dialogs);

    // Empty while the lock is held; otherwise why this program cannot work in the folder.
    QString Refusal() const { return m_refusal; }

private:
    QString Take(const QString& folder, UserDialogs& dialogs);
    bool RemoveFoundLock();

    QLockFile m_lock;
    QString m_refusal;
};

// Tells the user in a box centred on the screen, and standard error for scripts, why the program
// closes.
void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal);
