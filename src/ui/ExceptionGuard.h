#pragma once

#include "base/AppError.h"
#include "base/ExceptionReport.h"

#include <QString>
#include <exception>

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
