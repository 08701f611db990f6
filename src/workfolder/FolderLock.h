#pragma once

#include "workfolder/FolderEntry.h"
#include "workfolder/LockFile.h"

#include <QString>

class UserDialogs;

// One program per working folder: two would set each other's copies aside and delete each
// other's captures. Whether a program holds the folder is what the system says of the lock on
// the lock file, which it drops when its holder ends, however it ends; the file's text (process,
// program, computer) only tells the user who wrote it. So a lock nobody holds is taken over
// whoever owns the file and whatever process number it names (Windows hands a dead program's
// number on, to this one too), read-only or copied from another folder alike; one written on
// another computer, whose lock may not reach this one through a shared folder, only when the user
// agrees. Anything but a plain file at its name is left to the user.
class FolderLock {
public:
    // Tries once, without waiting, to take the lock in the folder; asks through `dialogs` before
    // taking over another computer's lock. The folder may be closed afterwards.
    FolderLock(const FolderHandle& folder, UserDialogs& dialogs);
    // Removes the lock file while still holding it.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Empty while the lock is held; otherwise why this program cannot work in the folder.
    QString Refusal() const { return m_refusal; }

private:
    QString Take(UserDialogs& dialogs);

    QString m_folder;
    QString m_lockPath;
    LockFile m_file;
    QString m_refusal;
};

// Tells the user in a box centred on the screen, and standard error for scripts, why the program
// closes.
void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal);
