#pragma once

#include <QJsonObject>
#include <QStringList>
#include <optional>

// The simulator's own files in the working folder: the device it plays and the log of what it
// was asked to do.
namespace WorkingFolder {

inline const QString StateFileName = QStringLiteral("JavaLoaderSim.json");
inline const QString ReceivedLogName = QStringLiteral("JavaLoaderSim.log");
// On Windows, where a program receives one command line rather than arguments, that line exactly.
inline const QString CommandLineLogName = QStringLiteral("JavaLoaderSim.commandlines.log");

bool HasState();
// An empty object when the file does not exist yet; nothing when it holds no JSON object.
std::optional<QJsonObject> ReadState();
bool WriteState(const QJsonObject& state);

// What the log shows in place of a password: the log is for reading, the password is not.
inline const QString PasswordMask = QStringLiteral("********");

// Logs the arguments with the password, which follows "-w" in the second one, masked.
bool AppendReceived(QStringList arguments);

// Logs the command line as received, with the word that starts with "-w" (the third word,
// quotes included) masked after its "-w".
bool AppendCommandLine(const QString& commandLine);

} // namespace WorkingFolder
