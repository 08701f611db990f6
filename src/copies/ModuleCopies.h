#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FolderGate;

// What every refusal of a removal ends with: "NAME was not removed from the device."
QString NotRemovedSentence(const QString& moduleName);

// The copies of a module that a removal's save may write (see IsCopyName). No copy that was there
// before the save is lost: each is set aside first, so that a failed save cannot spoil it, and
// afterwards goes back to its name, or, where a good save has written that name anew, is kept as
// an earlier copy. A file that may be another listed module's copy stays in place, with a
// duplicate set aside for it; the tool and the program's own files are left alone. What the save
// wrote is told apart from what was there by the bytes, never by sizes and times, which a file
// system may keep too coarsely to show a rewrite.
class ModuleCopies {
public:
    // Removes links and special files at the module's copy names, where the tool would write
    // through them, and sets the earlier copies aside, each file that a copy's name reaches
    // (an 8.3 alias reaches its long-named file) among them; raises an error, with every copy
    // back in place, when one cannot be set aside or the folder does not answer.
    ModuleCopies(const FolderGate& folder, const QString& moduleName,
                 const QStringList& listedModules);
    // After a failed save: removes what it wrote and puts every earlier copy back.
    ~ModuleCopies();
    ModuleCopies(const ModuleCopies&) = delete;
    ModuleCopies& operator=(const ModuleCopies&) = delete;

    // Whether the save wrote a whole copy: it created or changed at least one file, and none of
    // them is empty.
    bool WholeCopyWritten() const;
    // After a good save: keeps the new copy, and each earlier copy whose name the save wrote anew
    // under its earlier-copy name, then puts them and their names on stable storage (an error
    // naming the file when the system cannot). Returns one sentence for each other module's copy
    // that the save wrote over, saying where that copy is kept.
    QStringList KeepNewCopies();

private:
    // An earlier copy: its own name, the name it waits under, the listed module whose copy it
    // may be (empty for this module's), and whether it stayed in place with a duplicate aside.
    struct Earlier {
        QString fileName;
        QString aside;
        QString otherModule;
        bool inPlace = false;
    };

    void RefuseNameTheFolderCannotHold(const QStringList& entries) const;
    void RefuseProgramFiles();
    QStringList CopyFiles() const;
    // The copy files that the save wrote.
    QStringList WrittenFiles() const;
    bool HasName(const QStringList& names, const QString& name) const;
    void SetAside(const QStringList& listedModules);
    // Removes what the save wrote, then puts every earlier copy back.
    void PutBack(const QStringList& written);
    void MakeDurable(const QStringList& newData) const;

    const FolderGate& m_folder;
    QString m_moduleName;
    // What every error ends with: the module was not removed.
    QString m_notDone;
    QList<Earlier> m_setAside;
    // The program's own files in the folder, which are never a copy.
    QStringList m_programFiles;
    // Whether the save's outcome has been settled (a good save kept); until then, what the save
    // wrote is removed and every earlier copy goes back.
    bool m_settled = false;
};
