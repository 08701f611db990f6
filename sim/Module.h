#pragma once

#include <QJsonObject>
#include <QString>

// One module on the simulated device, as the state file holds it. Its name's text holds the bytes
// the tool lists and is given back (base/LocalText.h): each byte that is no UTF-8 is a code point
// from U+DC80 to U+DCFF, "\udce9" for 0xE9 in the state file.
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
