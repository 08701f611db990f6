/*
 * Converts between the state file's JSON object and DeviceState, and finds modules by name.
 * Reading starts from DefaultDeviceJson and lays the stored keys over it, so a file that names
 * only some keys still yields a complete state. Writing emits every key, so a state read and
 * written back spells out the default values it took.
 */
#include "DeviceState.h"

#include "DefaultDevice.h"

#include <QJsonArray>

namespace {

// A value that is not an array gives an empty list; items that are not strings become empty
// strings.
QStringList ToStringList(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray())
        strings.append(item.toString());
    return strings;
}

// Fields missing from a module object take QJsonValue's defaults: empty text, size 0, not system.
QList<Module> ToModules(const QJsonValue& value) {
    QList<Module> modules;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject object = item.toObject();
        modules.append({object["name"].toString(), object["version"].toString(),
                        object["size"].toInteger(), object["system"].toBool()});
    }
    return modules;
}

QJsonArray ToJson(const QList<Module>& modules) {
    QJsonArray array;
    for (const Module& module : modules)
        array.append(ModuleToJson(module));
    return array;
}

} // namespace

DeviceState StateFromJson(const QJsonObject& object) {
    // The overlay works on top-level keys only: a stored "itPolicy" or "faults" object replaces
    // the default one whole, not key by key.
    QJsonObject full = DefaultDeviceJson();
    for (auto it = object.begin(); it != object.end(); ++it)
        full.insert(it.key(), it.value());
    // Aggregate initialization is positional, so these values must stay in DeviceState's member
    // order.
    return {
        full["osVersion"].toString(),   full["password"].toString(),
        full["attached"].toBool(),      ToModules(full["modules"]),
        ToStringList(full["eventLog"]), full["clockOffsetSeconds"].toInteger(),
        full["itPolicy"].toObject(),    ToStringList(full["userFiles"]),
        full["moduleData"].toObject(),  full["faults"].toObject(),
    };
}

QJsonObject StateToJson(const DeviceState& state) {
    return {
        {"osVersion", state.osVersion},
        {"password", state.password},
        {"attached", state.attached},
        {"modules", ToJson(state.modules)},
        {"eventLog", QJsonArray::fromStringList(state.eventLog)},
        {"clockOffsetSeconds", state.clockOffsetSeconds},
        {"itPolicy", state.itPolicy},
        {"userFiles", QJsonArray::fromStringList(state.userFiles)},
        {"moduleData", state.moduleData},
        {"faults", state.faults},
    };
}

// Returns the first module with that name, or null. The pointer points into state.modules and goes
// stale once that list changes.
const Module* FindModule(const DeviceState& state, const QString& name) {
    for (const Module& module : state.modules) {
        if (module.name == name)
            return &module;
    }
    return nullptr;
}

QDateTime DeviceNow(const DeviceState& state) {
    return QDateTime::currentDateTime().addSecs(state.clockOffsetSeconds);
}
