#include "SimWorkingFolder.h"

#include "sim/Module.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using WorkingFolder::CommandLineLogName;
using WorkingFolder::ReceivedLogName;
using WorkingFolder::StateFileName;

SimWorkingFolder::SimWorkingFolder() : m_previousCurrent(QDir::currentPath()) {
    if (!m_folder.isValid() || !QDir::setCurrent(m_folder.path())) {
        qFatal("SimWorkingFolder: cannot make a temporary working folder current");
    }
}

SimWorkingFolder::~SimWorkingFolder() {
    QDir::setCurrent(m_previousCurrent);
}

QString SimWorkingFolder::path() const {
    return m_folder.path();
}

QString SimWorkingFolder::filePath(const QString& name) const {
    return m_folder.filePath(name);
}

void SimWorkingFolder::installTool(const QString& name) const {
    const QString target = filePath(name);
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(SIM_TOOL_PATH), target) ||
        !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup)) {
        qFatal("SimWorkingFolder: cannot install %s as %s", SIM_TOOL_PATH, qPrintable(target));
    }
}

void SimWorkingFolder::writeState(const QJsonObject& partial) const {
    QJsonObject merged = state();
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        merged.insert(it.key(), it.value());
    }
    writeFile(StateFileName, QJsonDocument(merged).toJson());
}

QJsonObject SimWorkingFolder::state() const {
    return QJsonDocument::fromJson(readFile(StateFileName)).object();
}

QList<QStringList> SimWorkingFolder::received() const {
    QList<QStringList> invocations;
    for (const QByteArray& line : readFile(ReceivedLogName).split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        QStringList arguments;
        for (const QJsonValue& argument : QJsonDocument::fromJson(line).array()) {
            arguments.append(argument.toString());
        }
        invocations.append(arguments);
    }
    return invocations;
}

QStringList SimWorkingFolder::receivedCommandLines() const {
    QStringList lines = QString::fromUtf8(readFile(CommandLineLogName)).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

QByteArray SimWorkingFolder::readFile(const QString& name) const {
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SimWorkingFolder::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("SimWorkingFolder: cannot write %s", qPrintable(file.fileName()));
    }
}

QJsonObject ModulesState(const QStringList& names) {
    QJsonArray modules;
    for (const QString& name : names)
        modules.append(ModuleToJson({name, QStringLiteral("1.0"), 4096, false}));
    return {{"modules", modules}};
}
