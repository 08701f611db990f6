#pragma once

#include <QString>

// The columns of the module directory as the tool prints it.
namespace DirLayout {

inline constexpr int NameWidth = 32;
inline constexpr int VersionWidth = 15;
inline constexpr int SizeWidth = 8;

// Always at least one blank after the text, even when it overflows the column.
inline QString Column(const QString& text, int width) {
    return text.leftJustified(width - 1) + QLatin1Char(' ');
}

// One module's line, without its end.
inline QString ModuleLine(const QString& name, const QString& version, const QString& size) {
    return Column(name, NameWidth) + Column(version, VersionWidth) +
           size.rightJustified(SizeWidth) + QLatin1Char(' ');
}

inline QString Separator() {
    return QString(NameWidth + VersionWidth + SizeWidth, QLatin1Char('-'));
}

} // namespace DirLayout
