#pragma once

#include <QFont>
#include <QIcon>

// The program's icon: three interlocking dark gears with white outlines.
QIcon ProgramIcon();

// "MS Sans Serif" 11 pixels high where it exists, otherwise the closest sans-serif at hand.
QFont WindowFont();
