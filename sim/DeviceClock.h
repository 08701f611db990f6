#pragma once

#include "DeviceState.h"

#include <QDateTime>

// The host's local time moved by the device's clock offset.
QDateTime DeviceNow(const DeviceState& state);
