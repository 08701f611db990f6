/*
 * Turns a message into the error report's sentence and shows it.
 */
#include "base/ExceptionReport.h"

#include "base/ApplicationTitle.h"

QString ExceptionReportText(const QString& message) {
    // For example, "Disk full" becomes "Disk full.", "Done!" stays as it is, and an empty message
    // stays empty.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ReportException(UserDialogs& dialogs, const QString& message) {
    dialogs.ShowMessage(ApplicationTitle, ExceptionReportText(message), MessageIcon::Error);
}
