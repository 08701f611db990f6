#pragma once

#include "bridge/AppError.h"
#include "bridge/ApplicationTitle.h"
#include "bridge/UserDialogs.h"

#include <QString>
#include <exception>

// The message as the report shows it: a full stop is added when the last character sorts
// after "." (so a text already ending in ".", "!" or ")" keeps its ending).
QString ExceptionReportText(const QString& message);

// The application's error report: the message under the application's title, a stop icon and
// one OK button.
void ReportException(UserDialogs& dialogs, const QString& message);

// Runs one handler entered from the event loop; whatever it raises abandons it (and every
// handler it called) and ends in the report, after which the program waits for input again.
// False when an error was reported.
template <typename Handler> bool RunGuarded(UserDialogs& dialogs, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (const AppError& error) {
        ReportException(dialogs, error.message());
    } catch (const std::exception& error) {
        ReportException(dialogs, QString::fromLocal8Bit(error.what()));
    }
    return false;
}
