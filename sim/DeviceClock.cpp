/*
 * Gives the device's time: the host's local time shifted by the stored offset in seconds.
 */
#include "DeviceClock.h"

QDateTime DeviceNow(const DeviceState& state) {
    return QDateTime::currentDateTime().addSecs(state.clockOffsetSeconds);
}
