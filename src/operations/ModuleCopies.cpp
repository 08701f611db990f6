#include "operations/ModuleCopies.h"

#include "base/AppError.h"
#include "operations/CopyNames.h"
#include "workfolder/FolderGate.h"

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

ModuleCopies::ModuleCopies(const FolderGate& folder, const QString& moduleName,
                           const QStringList& listedModules)
    : m_folder(folder), m_moduleName(moduleName) {
    const QString notDone = QStringLiteral("%1 was not removed from the device.").arg(moduleName);
    for (const QString& name : m_folder.EntryNames()) {
        if (IsCopyName(name, moduleName, m_folder.NameCase()) &&
            !IsProgramFile(name, m_folder.NameCase()) && !m_folder.IsPlainFile(name) &&
            !m_folder.IsDirectory(name))
            m_folder.ClearName(name, notDone);
    }
    SetAside(listedModules);
}

ModuleCopies::~ModuleCopies() {
    if (!m_settled)
        PutBack(WrittenFiles());
}

// Another module's copy stays where its owner looks for it, with a duplicate set aside; should
// the save write its name, the duplicate keeps what it held. A file with other names (hard links)
// is moved aside instead, so that the tool's write cannot reach those names.
void ModuleCopies::SetAside(const QStringList& listedModules) {
    for (const QString& fileName : CopyFiles()) {
        const QString otherModule =
            OtherModuleOf(fileName, m_moduleName, listedModules, m_folder.NameCase());
        const bool inPlace = !otherModule.isEmpty() && !m_folder.HasOtherNames(fileName);
        const QString aside = SetAsideName(m_folder, fileName);
        const bool setAside =
            inPlace ? m_folder.Copy(fileName, aside) : m_folder.Rename(fileName, aside);
        if (!setAside) {
            PutBack({});
            m_settled = true;
            throw AppError(QStringLiteral("The earlier copy %1 cannot be set aside, so %2 was "
                                          "not removed from the device")
                               .arg(fileName, m_moduleName));
        }
        m_setAside.append({fileName, aside, otherModule, inPlace});
    }
}

bool ModuleCopies::WholeCopyWritten() const {
    const QStringList written = WrittenFiles();
    return !written.isEmpty() &&
           std::none_of(written.begin(), written.end(),
                        [this](const QString& name) { return m_folder.FileSize(name) <= 0; });
}

// An earlier copy that cannot take its new name stays under its set-aside name, which the next
// start recovers.
QStringList ModuleCopies::KeepNewCopies() {
    const QStringList written = WrittenFiles();
    QStringList overwritten;
    for (const Earlier& copy : std::as_const(m_setAside)) {
        if (!HasName(written, copy.fileName)) {
            if (copy.inPlace)
                m_folder.Remove(copy.aside);
            else
                m_folder.Rename(copy.aside, copy.fileName);
            continue;
        }
        const QString earlier = EarlierCopyName(m_folder, copy.fileName);
        if (m_folder.Rename(copy.aside, earlier) && !copy.otherModule.isEmpty())
            overwritten << QStringLiteral("%1 now holds part of the copy of %2; the copy of %3 it "
                                          "held is kept as \"%4\".")
                               .arg(copy.fileName, m_moduleName, copy.otherModule, earlier);
    }
    m_setAside.clear();
    m_settled = true;
    return overwritten;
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

QStringList ModuleCopies::CopyFiles() const {
    QStringList copies = m_folder.PlainFileNames();
    copies.removeIf([this](const QString& name) {
        return !IsCopyName(name, m_moduleName, m_folder.NameCase()) ||
               IsProgramFile(name, m_folder.NameCase());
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
