#pragma once

#include "Module.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct DeviceState {
    QString osVersion;
    QString password;
    bool attached = true;
    QList<Module> modules;
    QStringList eventLog;
    qint64 clockOffsetSeconds = 0;
    QJsonObject itPolicy;
    QStringList userFiles;
    QJsonObject moduleData;
    QJsonObject faults;
};

// Keys missing from the object take their values from the default device.
DeviceState StateFromJson(const QJsonObject& object);
QJsonObject StateToJson(const DeviceState& state);

const Module* FindModule(const DeviceState& state, const QString& name);

// The host's local time moved by the device's clock offset.
QDateTime DeviceNow(const DeviceState& state);
