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
};

// No faults when the knobs name another command word than this one.
Faults FaultsFor(const QJsonObject& knobs, const QString& commandWord);

// Crashing or hanging happens before the tool does or says anything.
void ActBeforeAnswering(const Faults& faults);

// Standard output with the tool's CR LF line ends, as the faults distort it.
QByteArray ShapeStdout(const QStringList& lines, const Faults& faults);
