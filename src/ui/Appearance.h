#pragma once

#include <QFont>
#include <QIcon>
#include <limits>

// The program's icon: three interlocking dark gears with white outlines, in its pictures no
// larger than largestSide.
QIcon ProgramIcon(int largestSide = std::numeric_limits<int>::max());

// The font of that family and pixel height where it exists, otherwise the closest sans-serif at
// hand.
QFont DesignFont(const QString& family, int pixelSize);

// "MS Sans Serif", 11 pixels high: the main window's font, which its controls inherit.
QFont WindowFont();
