#include "operations/ModuleCopies.h"

#include "bridge/AppError.h"
#include "operations/CopyNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool IsAnotherModulesCopy(const QString& fileName, const QString& moduleName,
                          const QStringList& listedModules) {
    return std::any_of(listedModules.begin(), listedModules.end(), [&](const QString& listed) {
        return listed.compare(moduleName, FileNameCase) != 0 && IsCopyName(fileName, listed);
    });
}

} // namespace

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

ModuleCopies::ModuleCopies(const QString& moduleName, const QStringList& listedModules)
    : m_moduleName(moduleName), m_before(Snapshot()) {
    for (const QString& fileName : m_before.keys()) {
        const QString aside = SetAsideName(fileName);
        // Another module's copy stays where its owner looks for it; should the save write its
        // name, the duplicate keeps what it held.
        const bool staysInPlace = IsAnotherModulesCopy(fileName, moduleName, listedModules);
        if (!(staysInPlace ? QFile::copy(fileName, aside) : QFile::rename(fileName, aside))) {
            PutBack();
            throw AppError(QStringLiteral("The earlier copy %1 cannot be set aside, so %2 was "
                                          "not removed from the device")
                               .arg(fileName, moduleName));
        }
        m_setAside.append({fileName, aside});
        if (!staysInPlace)
            m_before.remove(fileName);
    }
}

ModuleCopies::~ModuleCopies() {
    PutBack();
}

bool ModuleCopies::WholeCopyWritten() const {
    const Stamps after = Snapshot();
    bool written = false;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!Written(it.key(), after))
            continue;
        if (it.value().size == 0)
            return false;
        written = true;
    }
    return written;
}

// An earlier copy that cannot take its new name stays under its set-aside name, which the next
// start recovers.
void ModuleCopies::KeepNewCopies() {
    const Stamps after = Snapshot();
    for (const Earlier& copy : std::as_const(m_setAside)) {
        if (after.contains(copy.fileName) && Written(copy.fileName, after))
            QFile::rename(copy.aside, EarlierCopyName(copy.fileName));
        else
            Restore(copy, after);
    }
    m_setAside.clear();
}

bool ModuleCopies::Written(const QString& fileName, const Stamps& after) const {
    return after.value(fileName) != m_before.value(fileName);
}

// A duplicate of a copy the save left alone is not needed; otherwise the earlier copy takes its
// name again, replacing what the save wrote there.
void ModuleCopies::Restore(const Earlier& copy, const Stamps& after) const {
    if (after.contains(copy.fileName) && !Written(copy.fileName, after)) {
        QFile::remove(copy.aside);
        return;
    }
    if (!QFileInfo::exists(copy.fileName) || QFile::remove(copy.fileName))
        QFile::rename(copy.aside, copy.fileName);
}

void ModuleCopies::PutBack() {
    const Stamps after = Snapshot();
    for (const Earlier& copy : std::as_const(m_setAside))
        Restore(copy, after);
    m_setAside.clear();
}

ModuleCopies::Stamps ModuleCopies::Snapshot() const {
    Stamps copies;
    const QFileInfoList files =
        QDir::current().entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (IsCopyName(file.fileName(), m_moduleName) && !IsProgramFile(file.fileName()))
            copies.insert(file.fileName(), {file.size(), file.lastModified()});
    }
    return copies;
}
