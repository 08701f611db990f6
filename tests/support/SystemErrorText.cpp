#include "support/SystemErrorText.h"

#include <QStringList>

namespace {

// The system's text for each failure, in the order StartFailure names them, as the system where
// the suites run words it: the Windows suites run under Wine, whose texts are its own.
#ifdef Q_OS_WIN
const QStringList SystemTexts{QStringLiteral("File not found"), QStringLiteral("Access denied"),
                              QStringLiteral("Bad EXE format for JavaLoader")};
#else
const QStringList SystemTexts{QStringLiteral("No such file or directory"),
                              QStringLiteral("Permission denied"),
                              QStringLiteral("Exec format error")};
#endif

} // namespace

QString ExpectedStartFailure(StartFailure failure) {
    return QStringLiteral("JavaLoader.exe could not be started: %1.")
        .arg(SystemTexts.at(qsizetype(failure)));
}
