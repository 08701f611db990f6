#include "copies/ModuleCopies.h"

#include "base/AppError.h"
#include "copies/CopyNames.h"
#include "workfolder/FolderGate.h"
#include "workfolder/ProgramOwnFiles.h"

#include <QDir>
#include <algorithm>

namespace {

// The listed module, other than the one removed, whose copy the file may be: the one with the
// longest name the file's name begins with, so that game-1.cod is game-1's while game is removed,
// and this module's own while game-1 is.
QString OtherModuleOf(const QString& fileName, const QString& moduleName,
                      const QStringList& listedModules, Qt::CaseSensitivity nameCase) {
    QString owner = moduleName;
    for (const QString& listed : listedModules) {
        if (listed.size() > owner.size() && IsCopyName(fileName, listed, nameCase))
            owner = listed;
    }
    return owner.compare(moduleName, nameCase) == 0 ? QString() : owner;
}

} // namespace

QString NotRemovedSentence(const QString& moduleName) {
    return QStringLiteral("%1 was not removed from the device.").arg(moduleName);
}

ModuleCopies::ModuleCopies(const FolderGate& folder, const QString& moduleName,
                           const QStringList& listedModules)
    : m_folder(folder), m_moduleName(moduleName), m_notDone(NotRemovedSentence(moduleName)) {
    const QStringList entries = m_folder.EntryNames(m_notDone);
    RefuseNameTheFolderCannotHold(entries);
    RefuseProgramFiles();
    for (const QString& name : entries) {
        if (IsCopyName(name, moduleName, m_folder.NameCase()) &&
            !IsProgramFile(name, m_folder.NameCase())) {
            const EntryKind kind = m_folder.Kind(name, m_notDone);
            if (kind == EntryKind::Special)
                m_folder.ClearUnlessPlainFile(name, m_notDone);
        }
    }
    SetAside(listedModules);
}

// What the save left is put back in order; where the folder no longer answers, the set-aside
// copies keep their names for the next start to recover.
ModuleCopies::~ModuleCopies() {
    if (m_settled)
        return;
    try {
        PutBack(WrittenFiles());
    } catch (const AppError&) {
    }
}

// A copy's name the folder's file system cannot hold, too long or in bytes it refuses (an exFAT
// stick takes no name that is not UTF-8), the save could not write. The name is looked up only
// where no entry answers to it under any spelling: a look-up would otherwise leave the cache of a
// FUSE file system whose names ignore case holding the name for that entry.
void ModuleCopies::RefuseNameTheFolderCannotHold(const QStringList& entries) const {
    const QString copy = m_moduleName + CopyExtension;
    if (!m_folder.NameFits(copy))
        throw AppError(QStringLiteral("The copy of %1 cannot be saved: its name, %2, is longer "
                                      "than the working folder's file system holds. %3")
                           .arg(m_moduleName, copy, m_notDone));
    const QString key = m_folder.NameKey(copy);
    if (std::none_of(entries.begin(), entries.end(),
                     [&](const QString& name) { return m_folder.NameKey(name) == key; }))
        m_folder.Kind(copy, m_notDone);
}

// The program's own files (where the working folder is the program's folder) are never set aside
// or written: a module whose copy's names would reach one, by its own name or its 8.3 alias, is
// not saved at all.
void ModuleCopies::RefuseProgramFiles() {
    const std::optional<ProgramOwnFiles> own = ProgramOwnFilesIn(m_folder.Handle());
    if (!own)
        throw AppError(QStringLiteral("The working folder %1 cannot be read: %2. %3")
                           .arg(QDir::toNativeSeparators(m_folder.Path()),
                                TrimmedSystemText(LastEntryError().text), m_notDone));
    for (const QString& name : own->names) {
        const QString alias = m_folder.ShortName(name);
        if (IsCopyName(name, m_moduleName, m_folder.NameCase()) ||
            (!alias.isEmpty() && IsCopyName(alias, m_moduleName, m_folder.NameCase())))
            throw AppError(QStringLiteral("%1 is one of Blumdrift's own files, and a copy of %2 "
                                          "would take its place, so none is saved. %3")
                               .arg(name, m_moduleName, m_notDone));
    }
    m_programFiles = own->names;
    // Looked up only where the program's files lie here: see RefuseNameTheFolderCannotHold.
    if (own->identities.isEmpty())
        return;
    const std::optional<FileIdentity> reached =
        m_folder.Identity(m_moduleName + CopyExtension, m_notDone);
    if (const qsizetype index = reached ? own->identities.indexOf(*reached) : -1; index >= 0)
        throw AppError(QStringLiteral("%1 is one of Blumdrift's own files, and the copy of %2 "
                                      "would be written into it, so none is saved. %3")
                           .arg(own->names.value(index), m_moduleName, m_notDone));
}

// Another module's copy stays where its owner looks for it, with a duplicate set aside; should
// the save write its name, the duplicate keeps what it held. A file with other names (hard links)
// is moved aside instead, so that the tool's write cannot reach those names.
void ModuleCopies::SetAside(const QStringList& listedModules) {
    try {
        for (const QString& fileName : CopyFiles()) {
            const QString otherModule =
                OtherModuleOf(fileName, m_moduleName, listedModules, m_folder.NameCase());
            const bool inPlace =
                !otherModule.isEmpty() && !m_folder.HasOtherNames(fileName, m_notDone);
            const QString aside = SetAsideName(m_folder, fileName, m_notDone);
            const bool setAside =
                inPlace ? m_folder.Copy(fileName, aside) : m_folder.Rename(fileName, aside);
            if (!setAside)
                throw AppError(QStringLiteral("The earlier copy %1 cannot be set aside as \"%2\": "
                                              "%3. %4")
                                   .arg(fileName, aside, m_folder.LastFailure(), m_notDone));
            m_setAside.append({fileName, aside, otherModule, inPlace});
        }
    } catch (const AppError&) {
        PutBack({});
        m_settled = true;
        throw;
    }
}

bool ModuleCopies::WholeCopyWritten() const {
    const QStringList written = WrittenFiles();
    return !written.isEmpty() &&
           std::none_of(written.begin(), written.end(), [this](const QString& name) {
               return m_folder.FileSize(name, m_notDone) <= 0;
           });
}

// An earlier copy that cannot take its new name stays under its set-aside name, which the next
// start recovers. The good save is kept whatever happens from here on.
QStringList ModuleCopies::KeepNewCopies() {
    const QStringList written = WrittenFiles();
    m_settled = true;
    // The duplicates this removal wrote that stay as earlier copies; the others were renamed.
    QStringList duplicatesKept;
    QStringList overwritten;
    for (const Earlier& copy : std::as_const(m_setAside)) {
        if (!HasName(written, copy.fileName)) {
            if (copy.inPlace)
                m_folder.Remove(copy.aside);
            else
                m_folder.Rename(copy.aside, copy.fileName);
            continue;
        }
        const QString earlier = EarlierCopyName(m_folder, copy.fileName, m_notDone);
        if (!m_folder.Rename(copy.aside, earlier))
            continue;
        if (copy.inPlace)
            duplicatesKept << earlier;
        if (!copy.otherModule.isEmpty())
            overwritten << QStringLiteral("%1 now holds part of the copy of %2; the copy of %3 it "
                                          "held is kept as \"%4\".")
                               .arg(copy.fileName, m_moduleName, copy.otherModule, earlier);
    }
    m_setAside.clear();
    MakeDurable(written + duplicatesKept);
    return overwritten;
}

// The erase that follows cannot be undone: the data the removal wrote and every name it made or
// moved reach the disk first. A renamed file's data is what it was (and may be read-only, which
// Windows will not flush).
void ModuleCopies::MakeDurable(const QStringList& newData) const {
    const QString stillOnDevice = QStringLiteral("%1 is still on the device.").arg(m_moduleName);
    for (const QString& name : newData)
        m_folder.SyncFile(name, stillOnDevice);
    m_folder.SyncNames(stillOnDevice);
}

// Nothing a failed save wrote is kept: no check vouched for it. In-place copies it left alone
// lose their duplicates, which hold the same bytes.
void ModuleCopies::PutBack(const QStringList& written) {
    for (const QString& name : written)
        m_folder.Remove(name);
    for (const Earlier& copy : std::as_const(m_setAside)) {
        if (copy.inPlace && !HasName(written, copy.fileName))
            m_folder.Remove(copy.aside);
        else
            m_folder.Rename(copy.aside, copy.fileName);
    }
    m_setAside.clear();
}

bool ModuleCopies::HasName(const QStringList& names, const QString& name) const {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& other) { return m_folder.SameName(other, name); });
}

// A file counts by each name the file system gives it: where a long name has an 8.3 alias that
// is one of the copy's names, the tool's write of that name would land in that file.
QStringList ModuleCopies::CopyFiles() const {
    QStringList copies = m_folder.PlainFileNames(m_notDone);
    copies.removeIf([this](const QString& name) {
        if (IsProgramFile(name, m_folder.NameCase()) || HasName(m_programFiles, name))
            return true;
        if (IsCopyName(name, m_moduleName, m_folder.NameCase()))
            return false;
        const QString alias = m_folder.ShortName(name);
        return alias.isEmpty() || !IsCopyName(alias, m_moduleName, m_folder.NameCase());
    });
    return copies;
}

// A copy in place was written when its bytes differ from its duplicate's; any other copy file is
// the save's, the earlier ones having been moved aside.
QStringList ModuleCopies::WrittenFiles() const {
    QStringList written;
    for (const QString& name : CopyFiles()) {
        const auto inPlace =
            std::find_if(m_setAside.begin(), m_setAside.end(), [&](const Earlier& copy) {
                return copy.inPlace && m_folder.SameName(copy.fileName, name);
            });
        if (inPlace == m_setAside.end() || !m_folder.SameBytes(name, inPlace->aside))
            written << name;
    }
    return written;
}
