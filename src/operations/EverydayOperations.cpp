#include "operations/EverydayOperations.h"

#include "base/ProgramFiles.h"
#include "base/ShellLauncher.h"
#include "base/UserDialogs.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"
#include "process/ProgramLocator.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

namespace {

const QString PaintProgramName = QStringLiteral("mspaint.exe");
const QString PaintInSystemFolder = QStringLiteral("C:\\windows\\system32\\mspaint.exe");
const QString PaintInOldSystemFolder = QStringLiteral("C:\\winnt\\system32\\mspaint.exe");

// The Windows system folders exist only on Windows; elsewhere the desktop opens the picture.
bool SystemFileExists(const QString& path) {
#ifdef Q_OS_WIN
    return FileIsPresent(path);
#else
    Q_UNUSED(path);
    return false;
#endif
}

const QString NoScreenshot = QStringLiteral("No screenshot was taken.");
const QString EventLogNotRetrieved = QStringLiteral("The event log was not retrieved.");

// The picture is shown only when the tool says it succeeded; one that failed, or could not
// start, has said why. A missing tool has said so already and leaves no picture, so the
// missing-file box follows its box.
void TakeAndShowScreenshot(const OperationContext& context) {
    const std::optional<ProcessRun> run =
        context.runner.RunCommand(JavaLoader::ScreenShot, NoScreenshot);
    if (run && !ReportedSuccess(context, *run, NoScreenshot))
        return;
    if (!context.folder.IsPlainFile(ScreenShotFile,
                                    QStringLiteral("The screenshot was not shown."))) {
        context.dialogs.ShowMessage(QStringLiteral("File Not Found"),
                                    QStringLiteral("The screenshot image file cannot be found."),
                                    MessageIcon::None);
        return;
    }
    context.shell.Launch(PaintProgram(SystemFileExists), ScreenShotFile);
}

} // namespace

void SetDeviceTime(const OperationContext& context) {
    RunUnderStatus(context, TStatusKind::skSetTime, JavaLoader::SetTime,
                   {QStringLiteral("The device clock was not set."),
                    QStringLiteral("The device clock may not have been set.")});
}

// An old picture that cannot be deleted would be taken for the new one: nothing is run then.
// The tool writes the picture itself, so nothing but a plain file may stand at its name.
void TakeScreenshot(const OperationContext& context) {
    context.window.ShowStatus(TStatusKind::skScreenShot);
    context.folder.ClearUnlessPlainFile(ScreenShotFile, NoScreenshot);
    if (context.folder.Exists(ScreenShotFile, NoScreenshot) &&
        !context.folder.Remove(ScreenShotFile)) {
        context.dialogs.ShowMessage(
            QStringLiteral("Error"),
            QStringLiteral("The old screenshot %1 cannot be deleted: %2. %3")
                .arg(ScreenShotFile, context.folder.LastFailure(), NoScreenshot),
            MessageIcon::Error);
    } else {
        TakeAndShowScreenshot(context);
    }
    context.window.ClearStatus(TStatusKind::skScreenShot);
}

// A failed run's capture, empty or cut short, is not the device's log: no editor opens on it.
void RetrieveEventLog(const OperationContext& context) {
    context.window.ShowStatus(TStatusKind::skGetEventLog);
    const std::optional<ProcessRun> run = context.runner.RunJavaLoaderCaptured(
        JavaLoader::RunPrefix, JavaLoader::EventLog, EventLogFile, EventLogNotRetrieved);
    if (run && ReportedSuccess(context, *run, EventLogNotRetrieved))
        context.shell.Launch(QStringLiteral("notepad.exe"), EventLogFile);
    context.window.ClearStatus(TStatusKind::skGetEventLog);
}

void ClearEventLog(const OperationContext& context) {
    if (!context.dialogs.AskYesNo(QStringLiteral("Confirm"),
                                  QStringLiteral("Are you sure you want to Clear the Event Log")))
        return;
    RunUnderStatus(context, TStatusKind::skClearEventLog, JavaLoader::ClearLog,
                   {QStringLiteral("The event log was not cleared."),
                    QStringLiteral("The event log may have been left partly cleared.")});
}

QString PaintProgram(const std::function<bool(const QString&)>& exists) {
    if (!exists(PaintInSystemFolder) && exists(PaintInOldSystemFolder))
        return PaintInOldSystemFolder;
    return PaintProgramName;
}
