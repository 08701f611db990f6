#include "Reports.h"

namespace {

constexpr qint64 MemoryBytes = 64 * 1024 * 1024;
constexpr int LabelWidth = 19;
constexpr int NameWidth = 32;
constexpr int VersionWidth = 15;
constexpr int SizeWidth = 8;

QString Field(const QString& label, const QString& value) {
    return label.leftJustified(LabelWidth) + value;
}

// Always at least one blank after the text, even when it overflows the column.
QString Column(const QString& text, int width) {
    return text.leftJustified(width - 1) + QLatin1Char(' ');
}

QString ModuleLine(const QString& name, const QString& version, const QString& size) {
    return Column(name, NameWidth) + Column(version, VersionWidth) +
           size.rightJustified(SizeWidth) + QLatin1Char(' ');
}

QString Separator() {
    return QString(NameWidth + VersionWidth + SizeWidth, QLatin1Char('-'));
}

QStringList Group(const QString& title, const DeviceState& state, bool system) {
    QStringList lines{Separator(), title};
    for (const Module& module : state.modules) {
        if (module.system == system) {
            lines.append(ModuleLine(module.name, module.version, QString::number(module.size)));
        }
    }
    return lines;
}

qint64 FreeMemory(const DeviceState& state) {
    qint64 used = 0;
    for (const Module& module : state.modules) {
        used += module.size;
    }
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
    QStringList lines{
        ModuleLine(QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Size"))
            .trimmed()};
    lines += Group(QStringLiteral("System modules"), state, true);
    lines += Group(QStringLiteral("Applications"), state, false);
    if (withMalformedLine) {
        lines.append(ModuleLine(QStringLiteral("BrokenModule"), QStringLiteral("1.0.0"),
                                QStringLiteral("12x4")));
    }
    lines += QStringList{Separator(), QString()};
    return lines;
}
