#include "operations/EverydayOperations.h"

#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramVariables.h"
#include "bridge/ShellLauncher.h"
#include "bridge/ToolRunner.h"
#include "bridge/UserDialogs.h"
#include "operations/StatusKind.h"
#include "operations/ToolOperation.h"

#include <QFile>

namespace {

const QString PaintProgramName = QStringLiteral("mspaint.exe");
const QString PaintInSystemFolder = QStringLiteral("C:\\windows\\system32\\mspaint.exe");
const QString PaintInOldSystemFolder = QStringLiteral("C:\\winnt\\system32\\mspaint.exe");

// The Windows system folders exist only on Windows; elsewhere the desktop opens the picture.
bool SystemFileExists(const QString& path) {
#ifdef Q_OS_WIN
    return QFile::exists(path);
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

void SetDeviceTime(const OperationContext& context) {
    RunUnderStatus(context, skSetTime, JavaLoader::SetTime);
}

void TakeScreenshot(const OperationContext& context) {
    context.window.UpdatePanel(skScreenShot, true);
    QFile::remove(JavaLoader::ScreenShotFile);
    ToolCommandLine = JavaLoader::ScreenShot;
    context.runner.RunJavaLoader(ToolCommandLine);
    if (!QFile::exists(JavaLoader::ScreenShotFile)) {
        context.dialogs.ShowMessage(QStringLiteral("File Not Found"),
                                    QStringLiteral("The screenshot image file cannot be found."),
                                    MessageIcon::None);
    } else {
        context.shell.Launch(PaintProgram(SystemFileExists), JavaLoader::ScreenShotFile);
    }
    context.window.UpdatePanel(skScreenShot, false);
}

void RetrieveEventLog(const OperationContext& context) {
    context.window.UpdatePanel(skGetEventLog, true);
    ToolCommandLine = JavaLoader::FullCommandLine(JavaLoader::RunPrefix, JavaLoader::EventLog);
    context.runner.RunJavaLoaderCaptured(ToolCommandLine, EventLogFile);
    context.shell.Launch(QStringLiteral("notepad.exe"), EventLogFile);
    context.window.UpdatePanel(skGetEventLog, false);
}

void ClearEventLog(const OperationContext& context) {
    if (!context.dialogs.AskYesNo(QStringLiteral("Confirm"),
                                  QStringLiteral("Are you sure you want to Clear the Event Log")))
        return;
    RunUnderStatus(context, skClearEventLog, JavaLoader::ClearLog);
}

QString PaintProgram(const std::function<bool(const QString&)>& exists) {
    if (!exists(PaintInSystemFolder) && exists(PaintInOldSystemFolder))
        return PaintInOldSystemFolder;
    return PaintProgramName;
}
