#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The operation steps that name themselves in the status bar's middle panel. The values are
// fixed; 3 has no step.
enum class TStatusKind : quint8 {
    skSetTime = 0,
    skScreenShot = 1,
    skRetrieveFiles = 2,
    skWipeApps = 4,
    skWipeFileSys = 5,
    skRemoveFile = 6,
    skLoadToDevice = 7,
    skSaveFile = 8,
    skResetITPolicy = 9,
    skGetEventLog = 10,
    skClearEventLog = 11,
};

// The text of a kind; none for a value that is no member.
std::optional<QString> StatusText(TStatusKind kind);
