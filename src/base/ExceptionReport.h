#pragma once

#include "base/UserDialogs.h"

#include <QString>

// The message as the report shows it: a full stop is added when the last character sorts
// after "." (so a text already ending in ".", "!" or ")" keeps its ending).
QString ExceptionReportText(const QString& message);

// The application's error report: the message under the application's title, a stop icon and
// one OK button.
void ReportException(UserDialogs& dialogs, const QString& message);
