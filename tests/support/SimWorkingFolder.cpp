/*
 * Sets up a temporary folder as the process's current directory for the simulated tool, then reads
 * and writes the simulator's files in it. The constructor records the previous current directory
 * before switching. The destructor restores it before the QTemporaryDir member removes the folder.
 * File contents go through ReadFile and WriteFile, which open the exact bytes of the name through
 * OpenExact, so state files, logs and captures whose names are not UTF-8 are handled the same way.
 */
#include "SimWorkingFolder.h"

#include "base/LocalText.h"
#include "sim/ExactFile.h"
#include "sim/Module.h"
#include "support/InstalledProgram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

using WorkingFolder::CommandLineLogName;
using WorkingFolder::ReceivedLogName;
using WorkingFolder::StateFileName;

// The XXXXXX suffix is QTemporaryDir's template for a unique name. Failing to create or enter the
// folder aborts the run, since tests also reach its files by relative names.
SimWorkingFolder::SimWorkingFolder(const QString& parent)
    : m_previousCurrent(QDir::currentPath()),
      m_folder(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/XXXXXX")
                                : parent + QStringLiteral("/XXXXXX")) {
    if (!m_folder.isValid() || !QDir::setCurrent(m_folder.path()))
        qFatal("SimWorkingFolder: cannot make a temporary working folder current");
}

namespace {

// QTemporaryDir removes entries by the names QDir lists, which lose the bytes that are no UTF-8:
// such files go by their own bytes first.
void RemoveFilesNamedInBytesThatAreNoUtf8([[maybe_unused]] const QString& folder) {
#ifndef Q_OS_WIN
    // QFile::encodeName gives opendir the bytes the file system holds. A folder that cannot be
    // opened leaves nothing to do.
    DIR* entries = opendir(QFile::encodeName(folder).constData());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        // Only names that are not valid UTF-8 are unlinked here, relative to the open directory.
        // "." and ".." are valid UTF-8 and are skipped, and every other entry is left for
        // QTemporaryDir.
        if (!QByteArrayView(entry->d_name).isValidUtf8())
            unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
#endif
}

} // namespace

SimWorkingFolder::~SimWorkingFolder() {
    // The previous directory is restored first, so the folder is no longer current when it is
    // emptied and removed.
    QDir::setCurrent(m_previousCurrent);
    RemoveFilesNamedInBytesThatAreNoUtf8(m_folder.path());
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
    // Keys are merged over the state as it is on disk, so keys written by earlier calls survive. A
    // missing or unparsable file reads as an empty object.
    QJsonObject merged = State();
    for (auto it = partial.begin(); it != partial.end(); ++it)
        merged.insert(it.key(), it.value());
    WriteFile(StateFileName, QJsonDocument(merged).toJson());
}

void SimWorkingFolder::WriteFaults(const QString& command, QJsonObject knobs) const {
    // An empty command leaves the knobs as given. The whole faults key replaces any faults object
    // written before; it is not merged into it.
    if (!command.isEmpty())
        knobs.insert(QStringLiteral("command"), command);
    WriteState({{QStringLiteral("faults"), knobs}});
}

QJsonObject SimWorkingFolder::State() const {
    return QJsonDocument::fromJson(ReadFile(StateFileName)).object();
}

QList<QStringList> SimWorkingFolder::Received() const {
    QList<QStringList> invocations;
    // The log holds one JSON array per line. Blank lines, including the one after the last
    // newline, are skipped, and a non-string element reads as an empty string.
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
    // Blank entries, such as the one after the trailing newline, are dropped. A missing log gives
    // an empty list.
    QStringList lines = QString::fromUtf8(ReadFile(CommandLineLogName)).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

QByteArray SimWorkingFolder::ReadFile(const QString& name) const {
    QFile file;
    // A file that cannot be opened reads as empty bytes, so a missing file and an empty one look
    // alike.
    return OpenExact(file, FilePath(name), QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SimWorkingFolder::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file;
    // A short write counts as a failure, just as a failed open does.
    if (!OpenExact(file, FilePath(name), QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("SimWorkingFolder: cannot write %s", qPrintable(ReadableText(FilePath(name))));
}

QJsonObject ModulesState(const QStringList& names) {
    QJsonArray modules;
    for (const QString& name : names)
        modules.append(ModuleToJson({name, QStringLiteral("1.0"), 4096, false}));
    return {{"modules", modules}};
}
