#pragma once

#include "DeviceState.h"
#include "Faults.h"
#include "Request.h"

#include <QStringList>

struct Outcome {
    QStringList lines;
    QString error;
    int status = 0;
};

// Carries out the request on the device, adding an event-log entry when it succeeds.
Outcome RunCommand(const Request& request, DeviceState& state, const Faults& faults);
