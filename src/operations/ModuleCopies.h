#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Whether a module name can stand as a file name in the working folder: not empty, no folder
// separator, not "." or "..", no drive colon and no control character.
bool IsPlainFileName(const QString& name);

// The copies of a module that a removal's save may write (see IsCopyName). No copy that was there
// before the save is lost: each is set aside first, so that a failed save cannot spoil it, and
// afterwards goes back to its name, or, where a good save has written that name anew, is kept as
// an earlier copy. A file that may be another listed module's copy stays in place, with a
// duplicate set aside for it; the tool and the program's own files are left alone.
class ModuleCopies {
public:
    // Sets the earlier copies aside; raises an error, with every copy back in place, when one
    // cannot be set aside.
    ModuleCopies(const QString& moduleName, const QStringList& listedModules);
    // Puts back whatever is still set aside, replacing what a failed save wrote in its place.
    ~ModuleCopies();
    ModuleCopies(const ModuleCopies&) = delete;
    ModuleCopies& operator=(const ModuleCopies&) = delete;

    // Whether the save wrote a whole copy: it created or changed at least one file, and none of
    // them is empty.
    bool WholeCopyWritten() const;
    // After a good save: keeps the new copy, and each earlier copy whose name the save wrote
    // anew under its earlier-copy name.
    void KeepNewCopies();

private:
    struct Stamp {
        qint64 size = -1; // no such file
        QDateTime modified;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    using Stamps = QMap<QString, Stamp>;
    // An earlier copy: its own name and the name it waits under.
    struct Earlier {
        QString fileName;
        QString aside;
    };

    Stamps Snapshot() const;
    bool Written(const QString& fileName, const Stamps& after) const;
    void Restore(const Earlier& copy, const Stamps& after) const;
    void PutBack();

    QString m_moduleName;
    QList<Earlier> m_setAside;
    Stamps m_before;
};
