#pragma once

#include <QJsonObject>
#include <QString>

// One module on the simulated device, as the state file holds it.
struct Module {
    QString name;
    QString version;
    qint64 size = 0;
    bool system = false;
};

inline QJsonObject ModuleToJson(const Module& module) {
    return {{"name", module.name},
            {"version", module.version},
            {"size", module.size},
            {"system", module.system}};
}
