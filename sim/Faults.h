#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

// Misbehaviour a test asks of the device tool through the state file's "faults" object.
struct Faults {
    double hangSeconds = 0;
    std::optional<int> exitStatus;
    bool crash = false;
    std::optional<QByteArray> rawStdout;
    std::optional<QStringList> deviceInfoLines;
    std::optional<qint64> garbageBytes;
    std::optional<qint64> oversizedOutputBytes;
    bool malformedModuleLine = false;
    bool noScreenshot = false;
    // A save that writes only this many bytes of the copy and then fails, as on a full disk.
    std::optional<qint64> saveFragmentBytes;
    // A save that splits the copy into parts of this many bytes: NAME.cod, NAME-1.cod, ...
    std::optional<qint64> savePartBytes;
    // A save that writes an empty copy and ends with status 0.
    bool saveEmpty = false;
    // Written to standard error before anything the command itself says there.
    std::optional<QByteArray> standardError;
    // How long the tool stays after it has answered, as one still held by the device's link.
    double lingerSeconds = 0;
};

// No faults when the knobs name another command word than this one.
Faults FaultsFor(const QJsonObject& knobs, const QString& commandWord);

// Crashing or hanging happens before the tool does or says anything.
void ActBeforeAnswering(const Faults& faults);
void ActAfterAnswering(const Faults& faults);

// Standard output with the tool's CR LF line ends, as the faults distort it.
QByteArray ShapeStdout(const QStringList& lines, const Faults& faults);
