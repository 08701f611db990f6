#include "operations/ModuleCopies.h"

#include "bridge/AppError.h"
#include "bridge/ProgramLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Names that differ only in case are one file where the tool runs.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

bool IsCopyName(const QString& fileName, const QString& moduleName) {
    if (fileName.size() <= moduleName.size() || !fileName.startsWith(moduleName, FileNameCase))
        return false;
    const QChar next = fileName[moduleName.size()];
    return next == u'.' || next == u'-';
}

// A name of our own that no module's copy can have, free in the working folder.
QString SetAsideName(const QString& fileName) {
    for (int number = 1;; ++number) {
        QString name = QStringLiteral("Blumdrift set aside %1 %2").arg(number).arg(fileName);
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

ModuleCopies::ModuleCopies(const QString& moduleName) : m_moduleName(moduleName) {
    for (const QString& fileName : Snapshot().keys()) {
        const QString aside = SetAsideName(fileName);
        if (!QFile::rename(fileName, aside)) {
            PutBack();
            throw AppError(QStringLiteral("The earlier copy %1 cannot be set aside, so %2 was "
                                          "not removed from the device")
                               .arg(fileName, moduleName));
        }
        m_setAside.append({fileName, aside});
    }
    m_before = Snapshot();
}

ModuleCopies::~ModuleCopies() {
    PutBack();
}

bool ModuleCopies::NewCopyWritten() const {
    const QMap<QString, Stamp> after = Snapshot();
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (m_before.value(it.key(), Stamp{-1, {}}) != it.value())
            return true;
    }
    return false;
}

// A set-aside copy that cannot be removed stays under its own name beside the new one.
void ModuleCopies::KeepNewCopies() {
    m_setAside.removeIf([](const std::pair<QString, QString>& copy) {
        if (!FileIsPresent(copy.first))
            return false;
        QFile::remove(copy.second);
        return true;
    });
    PutBack();
}

// A copy that cannot go back stays under its set-aside name rather than being lost.
void ModuleCopies::PutBack() {
    for (const auto& [fileName, aside] : std::as_const(m_setAside)) {
        if (!QFileInfo::exists(fileName) || QFile::remove(fileName))
            QFile::rename(aside, fileName);
    }
    m_setAside.clear();
}

QMap<QString, ModuleCopies::Stamp> ModuleCopies::Snapshot() const {
    QMap<QString, Stamp> copies;
    const QFileInfoList files =
        QDir::current().entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& file : files) {
        if (IsCopyName(file.fileName(), m_moduleName))
            copies.insert(file.fileName(), {file.size(), file.lastModified()});
    }
    return copies;
}
