#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

// Whether a module name can stand as a file name in the working folder: not empty, no folder
// separator, not "." or "..", no drive colon and no control character.
bool IsPlainFileName(const QString& name);

// The copies of a module that a removal's save may write: the working folder's files named like
// the module followed by "." or "-", whatever the tool calls them or into how many parts it
// splits them. Earlier copies are set aside first, so that a failed save cannot spoil them; they
// go back to their names unless a good save has written those names again.
class ModuleCopies {
public:
    // Sets the earlier copies aside; raises an error, with every copy back in place, when one
    // cannot be moved.
    explicit ModuleCopies(const QString& moduleName);
    // Puts back whatever is still set aside, replacing what a failed save wrote in its place.
    ~ModuleCopies();
    ModuleCopies(const ModuleCopies&) = delete;
    ModuleCopies& operator=(const ModuleCopies&) = delete;

    // Whether a copy was created or changed since the copies were set aside.
    bool NewCopyWritten() const;
    // After a good save: drops the set-aside copies whose names the save wrote again.
    void KeepNewCopies();

private:
    struct Stamp {
        qint64 size = 0;
        QDateTime modified;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    QMap<QString, Stamp> Snapshot() const;
    void PutBack();

    QString m_moduleName;
    // Each set-aside copy: its own name and the name it waits under.
    QList<std::pair<QString, QString>> m_setAside;
    QMap<QString, Stamp> m_before;
};
