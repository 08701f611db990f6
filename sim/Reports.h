#pragma once

#include "DeviceState.h"

#include <QStringList>

// What deviceinfo prints; the OS version sits in the fourth line at columns 20 to 26.
QStringList DeviceInfoReport(const DeviceState& state);

// What dir prints: a heading, then groups that each open with a separator line and a title.
QStringList DirReport(const DeviceState& state, bool withMalformedLine);
