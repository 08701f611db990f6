#include "SimWorkingFolder.h"

#include "sim/Module.h"
#include "support/InstalledProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using WorkingFolder::CommandLineLogName;
using WorkingFolder::ReceivedLogName;
using WorkingFolder::StateFileName;

SimWorkingFolder::SimWorkingFolder(const QString& parent)
    : m_previousCurrent(QDir::currentPath()),
      m_folder(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/XXXXXX")
                                : parent + QStringLiteral("/XXXXXX")) {
    if (!m_folder.isValid() || !QDir::setCurrent(m_folder.path()))
        qFatal("SimWorkingFolder: cannot make a temporary working folder current");
}

SimWorkingFolder::~SimWorkingFolder() {
    QDir::setCurrent(m_previousCurrent);
}

QString SimWorkingFolder::Path() const {
    return m_folder.path();
}

QString SimWorkingFolder::FilePath(const QString& name) const {
    return m_folder.filePath(name);
}

void SimWorkingFolder::InstallTool(const QString& name) const {
    InstallProgram(QStringLiteral(SIM_TOOL_PATH), FilePath(name));
}

void SimWorkingFolder::RemoveTool() const {
    QFile::remove(FilePath(QStringLiteral("JavaLoader.exe")));
}

void SimWorkingFolder::WriteState(const QJsonObject& partial) const {
    QJsonObject merged = State();
    for (auto it = partial.begin(); it != partial.end(); ++it)
        merged.insert(it.key(), it.value());
    WriteFile(StateFileName, QJsonDocument(merged).toJson());
}

void SimWorkingFolder::WriteFaults(const QString& command, QJsonObject knobs) const {
    if (!command.isEmpty())
        knobs.insert(QStringLiteral("command"), command);
    WriteState({{QStringLiteral("faults"), knobs}});
}

QJsonObject SimWorkingFolder::State() const {
    return QJsonDocument::fromJson(ReadFile(StateFileName)).object();
}

QList<QStringList> SimWorkingFolder::Received() const {
    QList<QStringList> invocations;
    for (const QByteArray& line : ReadFile(ReceivedLogName).split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList arguments;
        for (const QJsonValue& argument : QJsonDocument::fromJson(line).array())
            arguments.append(argument.toString());
        invocations.append(arguments);
    }
    return invocations;
}

QStringList SimWorkingFolder::ReceivedCommandLines() const {
    QStringList lines = QString::fromUtf8(ReadFile(CommandLineLogName)).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

QByteArray SimWorkingFolder::ReadFile(const QString& name) const {
    QFile file(FilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SimWorkingFolder::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(FilePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("SimWorkingFolder: cannot write %s", qPrintable(file.fileName()));
}

QJsonObject ModulesState(const QStringList& names) {
    QJsonArray modules;
    for (const QString& name : names)
        modules.append(ModuleToJson({name, QStringLiteral("1.0"), 4096, false}));
    return {{"modules", modules}};
}
