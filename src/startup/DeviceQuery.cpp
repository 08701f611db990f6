#include "startup/DeviceQuery.h"

#include "answers/DeviceInfo.h"
#include "base/AppError.h"
#include "base/ExceptionReport.h"
#include "base/UserDialogs.h"
#include "operations/ToolOperation.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <QFile>
#include <optional>

namespace {

const QString NotQueried = QStringLiteral("The device was not queried, so the program will close.");

void ShowStartupError(UserDialogs& dialogs, const QString& text) {
    dialogs.ShowMessage(QStringLiteral("Error"), text, MessageIcon::Error, MessageOwner::Screen);
}

// The fourth line of the device's answer; a tool that could not start leaves an empty capture,
// so an empty line. A run stopped at the wait mark, or a capture cut short, gives none, after
// saying so, and so does a tool gone since it was looked for, which the runner says is missing.
std::optional<QByteArray> CaptureFourthLine(ToolRunner& runner, UserDialogs& dialogs,
                                            const FolderGate& folder) {
    const std::optional<ProcessRun> run = runner.RunJavaLoaderCaptured(
        JavaLoader::QueryPrefix, JavaLoader::DeviceInfo, DeviceInfoCaptureFile, NotQueried);
    if (!run)
        return std::nullopt;
    if (run->ending == ProcessRun::Ending::Stopped || !run->outputError.isEmpty()) {
        ShowStartupError(dialogs, ToolFailureText(*run));
        return std::nullopt;
    }
    QFile capture;
    folder.OpenForReading(capture, DeviceInfoCaptureFile);
    return ReadFourthLine(capture);
}

void GiveUp(StartupWindow& window) {
    window.SetOsVersionPanel(QStringLiteral("Could Not Retrieve OS Ver."));
    window.RequestEnd(StartupFailureStatus);
}

} // namespace

void AskDevicePassword(UserDialogs& dialogs, ToolSession& session) {
    session.DevicePassword =
        dialogs
            .AskText(QStringLiteral("Enter Password"),
                     QStringLiteral("Please enter your device password  (Leave blank if none):"),
                     TextEcho::Password)
            .value_or(QString());
}

bool QueryDevice(StartupWindow& window, ToolRunner& runner, UserDialogs& dialogs,
                 const FolderGate& folder) {
    window.SetWindowEnabled(false);
    window.ProcessPendingMessages();
    bool answered = false;
    try {
        if (!runner.ToolIsPresent(NotQueried)) {
            ShowStartupError(dialogs,
                             ToolNotFoundText(folder, QStringLiteral("Program will close")));
            window.RequestEnd(StartupFailureStatus);
            return false;
        }
        const std::optional<QByteArray> fourthLine = CaptureFourthLine(runner, dialogs, folder);
        if (!fourthLine) {
            GiveUp(window);
        } else if (fourthLine->isEmpty()) {
            ShowStartupError(dialogs, QStringLiteral("Password Incorrect or Phone not connected. "
                                                     "Please Restart Program."));
            GiveUp(window);
        } else {
            window.SetOsVersionPanel(OsVersionText(*fourthLine));
            window.ProcessPendingMessages();
            window.SetWindowEnabled(true);
            answered = true;
        }
    } catch (const AppError& error) {
        // A garbled answer, or a folder that cannot be reached, ends the program like no answer,
        // after saying what went wrong.
        ReportException(dialogs, error.message());
        GiveUp(window);
    }
    folder.Remove(DeviceInfoCaptureFile);
    return answered;
}
