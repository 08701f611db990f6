/*
 * Simulated device's command handler: RunCommand checks attachment and password, then dispatches
 * to a helper per command that changes DeviceState and returns an Outcome. Successes go through
 * Done, which stamps an event-log entry with the device clock; failures go through Failure with
 * status 1 and add no entry. Module contents live in moduleData as Base64 text keyed by module
 * name, beside the module list. Faults inject failures into save, screenshot, device info and the
 * directory report.
 */
#include "Commands.h"

#include "DefaultDevice.h"
#include "ExactFile.h"
#include "HomeScreen.h"
#include "PseudoRandom.h"
#include "Reports.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

Outcome Failure(const QString& error) {
    return {{}, error, 1};
}

// The entry is the DeviceNow date and time, two blanks, then the event text; the outcome has no
// error and status 0.
Outcome Done(DeviceState& state, const QString& event, QStringList lines = {}) {
    state.eventLog.append(DeviceNow(state).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss  ")) +
                          event);
    return {std::move(lines), {}, 0};
}

// Only non-system modules count as applications, kept in list order.
QStringList ApplicationNames(const DeviceState& state) {
    QStringList names;
    for (const Module& module : state.modules) {
        if (!module.system)
            names.append(module.name);
    }
    return names;
}

Outcome Screenshot(const QString& fileName, DeviceState& state, const Faults& faults) {
    // With the noScreenshot fault no file is written, yet the command still succeeds and logs.
    if (!faults.noScreenshot &&
        !PaintHomeScreen(DeviceNow(state).time(), ApplicationNames(state)).save(fileName, "BMP"))
        return Failure(QStringLiteral("Error: cannot write ") + fileName);
    return Done(state, QStringLiteral("Screenshot taken"));
}

// Module names never hold blanks, since dir separates its columns with them.
QString ModuleNameFor(const QString& path) {
    // Each whitespace character in the base name becomes an underscore: "my app.cod" gives
    // "my_app".
    return QFileInfo(path).completeBaseName().replace(QRegularExpression(QStringLiteral("\\s")),
                                                      QStringLiteral("_"));
}

Outcome Load(const QString& path, DeviceState& state) {
    QFile file;
    const QString name = ModuleNameFor(path);
    // A path such as ".cod" has an empty base name and is refused like an unreadable file.
    if (name.isEmpty() || !OpenExact(file, path, QIODevice::ReadOnly))
        return Failure(QStringLiteral("Error: cannot load ") + path);
    const QByteArray bytes = file.readAll();
    const Module module{name, QStringLiteral("1.0.0"), bytes.size(), false};
    // A module of the same name is replaced rather than duplicated; the new one goes to the end of
    // the list.
    state.modules.removeIf([&](const Module& existing) { return existing.name == name; });
    state.modules.append(module);
    state.moduleData.insert(name, QString::fromLatin1(bytes.toBase64()));
    return Done(state, QStringLiteral("Module loaded: ") + name);
}

QByteArray ModuleBytes(const Module& module, const DeviceState& state) {
    const QJsonValue stored = state.moduleData[module.name];
    // Without stored Base64 text the bytes are generated from the module's size and a seed derived
    // from its name.
    return stored.isString() ? QByteArray::fromBase64(stored.toString().toLatin1())
                             : PseudoRandomBytes(module.size, SeedFor(module.name));
}

bool WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile file;
    // Succeeds only when the file opens and every byte is written.
    return OpenExact(file, fileName, QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// NAME.cod, then NAME-1.cod, NAME-2.cod, ... for the parts after the first.
QString PartFileName(const QString& name, qsizetype part) {
    return part == 0 ? name + QStringLiteral(".cod")
                     : QStringLiteral("%1-%2.cod").arg(name).arg(part);
}

Outcome Save(const QString& name, DeviceState& state, const Faults& faults) {
    const Module* module = FindModule(state, name);
    if (module == nullptr)
        return Failure(QStringLiteral("Error: no module named ") + name);
    const QByteArray bytes = faults.saveEmpty ? QByteArray() : ModuleBytes(*module, state);
    if (faults.saveFragmentBytes) {
        // The fragment fault writes only the first saveFragmentBytes bytes to the first part file,
        // ignores that write's result and reports a full disk.
        WriteFile(PartFileName(name, 0), bytes.left(*faults.saveFragmentBytes));
        return Failure(QStringLiteral("Error: cannot write ") + PartFileName(name, 0) +
                       QStringLiteral(": no space left on device"));
    }
    // Without savePartBytes the whole module is one part; the floor of 1 keeps a zero part size
    // from looping without end.
    const qsizetype partSize = qMax<qsizetype>(1, faults.savePartBytes.value_or(bytes.size()));
    // The part == 0 test makes an empty module still write an empty NAME.cod; 2,500 bytes in parts
    // of 1,000 give NAME.cod, NAME-1.cod with 1,000 each and NAME-2.cod with 500.
    for (qsizetype part = 0; part == 0 || part * partSize < bytes.size(); ++part) {
        if (!WriteFile(PartFileName(name, part), bytes.mid(part * partSize, partSize)))
            return Failure(QStringLiteral("Error: cannot write ") + PartFileName(name, part));
    }
    return Done(state, QStringLiteral("Module saved: ") + name);
}

Outcome Erase(const QString& name, DeviceState& state) {
    // removeIf returns how many modules it removed; zero means no module had that name.
    if (state.modules.removeIf([&](const Module& module) { return module.name == name; }) == 0)
        return Failure(QStringLiteral("Error: no module named ") + name);
    state.moduleData.remove(name);
    return Done(state, QStringLiteral("Module erased: ") + name);
}

Outcome WipeApplications(DeviceState& state) {
    // The data goes first because ApplicationNames reads the module list, which the next line
    // filters.
    for (const QString& name : ApplicationNames(state))
        state.moduleData.remove(name);
    state.modules.removeIf([](const Module& module) { return !module.system; });
    return Done(state, QStringLiteral("Applications wiped"));
}

} // namespace

Outcome RunCommand(const Request& request, DeviceState& state, const Faults& faults) {
    // Attachment is checked before the password, so a detached device reports that whatever
    // password is sent.
    if (!state.attached)
        return Failure(QStringLiteral("Error: no device attached"));
    if (request.password != state.password)
        return Failure(QStringLiteral("Error: invalid password"));
    switch (request.command) {
    case Command::DeviceInfo:
        return Done(state, QStringLiteral("Device information read"),
                    faults.deviceInfoLines.value_or(DeviceInfoReport(state)));
    case Command::Dir:
        return Done(state, QStringLiteral("Module directory read"),
                    DirReport(state, faults.malformedModuleLine));
    case Command::SetTime:
        state.clockOffsetSeconds = 0;
        return Done(state, QStringLiteral("Clock set from host"));
    case Command::Screenshot:
        return Screenshot(request.operand, state, faults);
    case Command::EventLog:
        // The log is copied as the argument before Done appends its own entry, so the lines
        // returned lack "Event log read".
        return Done(state, QStringLiteral("Event log read"), state.eventLog);
    case Command::ClearLog:
        // Clearing before Done leaves the log holding only the "Event log cleared" entry.
        state.eventLog.clear();
        return Done(state, QStringLiteral("Event log cleared"));
    case Command::Load:
        return Load(request.operand, state);
    case Command::Save:
        return Save(request.operand, state, faults);
    case Command::Erase:
        return Erase(request.operand, state);
    case Command::WipeApplications:
        return WipeApplications(state);
    case Command::WipeFiles:
        state.userFiles.clear();
        return Done(state, QStringLiteral("File system wiped"));
    case Command::ResetToFactory:
        state.itPolicy = FactoryItPolicy();
        return Done(state, QStringLiteral("IT policy reset to factory"));
    }
    // Every case of the switch returns, so control reaches here only for a value outside Command.
    Q_UNREACHABLE();
}
