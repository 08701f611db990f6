#pragma once

#include "sim/WorkingFolder.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// How the simulator's log shows a "-w" argument that carries a password.
inline const QString MaskedPassword = QStringLiteral("-w") + WorkingFolder::PasswordMask;

// A device state holding just the named modules, each an application of version 1.0 and 4 KB. A
// name in bytes that are no UTF-8 is given as their text (FromLocal8BitExact), which the tool
// lists as those bytes.
QJsonObject ModulesState(const QStringList& names);

// A fresh working folder for the simulated device tool, made the process's current directory
// for the fixture's lifetime, with access to the simulator's state file and received log.
class SimWorkingFolder {
public:
    // The folder is made inside `parent`, the system's temporary folder when none is given.
    explicit SimWorkingFolder(const QString& parent = {});
    ~SimWorkingFolder();
    SimWorkingFolder(const SimWorkingFolder&) = delete;
    SimWorkingFolder& operator=(const SimWorkingFolder&) = delete;

    QString Path() const;
    QString FilePath(const QString& name) const;

    // Copies the simulator into the folder as an executable under this name.
    void InstallTool(const QString& name = QStringLiteral("JavaLoader.exe")) const;
    // Makes the tool impossible to find, as if it had been deleted.
    void RemoveTool() const;

    // Sets these top-level keys of the state file, creating it if missing; the simulator fills
    // in every key left out.
    void WriteState(const QJsonObject& partial) const;
    // Sets the faults object: these knobs for the runs of the command word; with none, for the
    // runs of the command the knobs name, or of every command.
    void WriteFaults(const QString& command, QJsonObject knobs = {}) const;
    QJsonObject State() const;

    // The arguments of every invocation so far, oldest first.
    QList<QStringList> Received() const;
    // On Windows, the command line of every invocation exactly as the tool received it, the
    // password masked; oldest first.
    QStringList ReceivedCommandLines() const;

    // The file whose name is the exact bytes of the name's text (FromLocal8BitExact).
    QByteArray ReadFile(const QString& name) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;

private:
    QString m_previousCurrent;
    QTemporaryDir m_folder;
};
