#pragma once

#include <QLockFile>
#include <QString>

class UserDialogs;

// One program per working folder: two would set each other's copies aside and delete each
// other's captures. The lock file names the program's process; a lock whose process has ended (a
// crash) is taken over, while one held by a running program never counts as stale, however long
// it runs.
class FolderLock {
public:
    // Tries once, without waiting, to take the lock in the folder.
    explicit FolderLock(const QString& folder);

    // Empty while the lock is held; otherwise why this program cannot work in the folder.
    QString Refusal() const;

private:
    QString m_folder;
    QLockFile m_lock;
};

// Tells the user in a box centred on the screen, and standard error for scripts, why the program
// closes.
void ReportFolderRefusal(UserDialogs& dialogs, const QString& refusal);
