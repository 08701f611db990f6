/*
 * Builds the deviceinfo and dir output as lists of lines without line ends; ShapeStdout adds
 * those. The device info holds fixed identity fields plus the state's OS version and a free memory
 * figure derived from the module sizes.
 */
#include "Reports.h"

#include "DirLayout.h"

namespace {

constexpr qint64 MemoryBytes = 64 * 1024 * 1024;
// Labels are padded to 19 characters, so each value starts in column 20.
constexpr int LabelWidth = 19;

QString Field(const QString& label, const QString& value) {
    return label.leftJustified(LabelWidth) + value;
}

// Keeps the modules' list order within each group.
QStringList Group(const QString& title, const DeviceState& state, bool system) {
    QStringList lines{DirLayout::Separator(), title};
    for (const Module& module : state.modules) {
        if (module.system == system) {
            lines.append(
                DirLayout::ModuleLine(module.name, module.version, QString::number(module.size)));
        }
    }
    return lines;
}

// Subtracts every module's size from 64 MiB. The result is not clamped, so it goes negative once
// the sizes exceed that.
qint64 FreeMemory(const DeviceState& state) {
    qint64 used = 0;
    for (const Module& module : state.modules)
        used += module.size;
    return MemoryBytes - used;
}

} // namespace

QStringList DeviceInfoReport(const DeviceState& state) {
    return {
        Field(QStringLiteral("Name:"), QStringLiteral("Pocket 7420")),
        Field(QStringLiteral("PIN:"), QStringLiteral("2A41C7F3")),
        Field(QStringLiteral("Platform:"), QStringLiteral("2.9.0.51")),
        Field(QStringLiteral("OS Version:"), state.osVersion),
        Field(QStringLiteral("Free Memory:"), QString::number(FreeMemory(state)) + " bytes"),
        Field(QStringLiteral("Battery:"), QStringLiteral("82%")),
    };
}

QStringList DirReport(const DeviceState& state, bool withMalformedLine) {
    // The heading uses the module columns and is trimmed, so it has no trailing blanks.
    QStringList lines{DirLayout::ModuleLine(QStringLiteral("Name"), QStringLiteral("Version"),
                                            QStringLiteral("Size"))
                          .trimmed()};
    lines += Group(QStringLiteral("System modules"), state, true);
    lines += Group(QStringLiteral("Applications"), state, false);
    // The size "12x4" is not a number, so the line cannot be parsed as a module.
    if (withMalformedLine) {
        lines.append(DirLayout::ModuleLine(QStringLiteral("BrokenModule"), QStringLiteral("1.0.0"),
                                           QStringLiteral("12x4")));
    }
    // A closing separator, then an empty line, which ShapeStdout turns into a bare CR LF at the
    // end.
    lines += QStringList{DirLayout::Separator(), QString()};
    return lines;
}
