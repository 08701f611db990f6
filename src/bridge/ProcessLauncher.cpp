/*
 * Runs a command line to its end, or until it times out, and reports how the run went. The
 * platform's PrepareProcess sets up the program and arguments, or fills in the not-started result.
 * Output is appended to a file or sent to the null device. StartFailure turns a failed start into
 * the platform's error number and text.
 */
#include "bridge/ProcessLauncher.h"

#include "bridge/CommandLine.h"
#include "bridge/ProgramLocator.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <string>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

constexpr int ErrorFileNotFound = 2;
constexpr int ErrorAccessDenied = 5;
constexpr int ErrorBadExeFormat = 193;

// The ending keeps its default, NotStarted.
ProcessRun NotStarted(int code, const QString& text) {
    ProcessRun run;
    run.systemErrorCode = code;
    run.systemErrorText = text;
    return run;
}

#ifdef Q_OS_WIN
// The exact command line goes to CreateProcess, which finds the program itself; the console is
// new and shown with the requested mode.
bool PrepareProcess(QProcess& process, const ProcessRequest& request, ProcessRun&,
                    std::wstring& buffer) {
    // The wide command line lives in the caller's buffer because the modifier hands CreateProcess
    // a pointer into it, so the buffer must outlive start().
    buffer = request.commandLine.toStdWString();
    const QStringList words = SplitCommandLine(request.commandLine);
    process.setProgram(words.value(0));
    process.setCreateProcessArgumentsModifier(
        [&buffer, showMode = request.showMode](QProcess::CreateProcessArguments* args) {
            // With no application name, CreateProcess takes the program from the command line
            // itself.
            args->applicationName = nullptr;
            args->arguments = buffer.data();
            // Removes the no-window flag and asks for a console of the child's own, shown in the
            // requested mode.
            args->flags = (args->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = showMode;
        });
    return true;
}

ProcessRun StartFailure(const QProcess&) {
    // Read straight after the failed start, so it is the failure's own code; the text is left
    // empty.
    const DWORD code = GetLastError();
    return NotStarted(int(code), QString());
}
#else
bool PrepareProcess(QProcess& process, const ProcessRequest& request, ProcessRun& failure,
                    std::wstring&) {
    const QStringList words = SplitCommandLine(request.commandLine);
    const QString program = LocateProgram(words.value(0));
    // An unfound program is reported before any start is tried, with the not-found code.
    if (program.isEmpty()) {
        failure = NotStarted(ErrorFileNotFound,
                             QStringLiteral("The system cannot find the file specified."));
        return false;
    }
    process.setProgram(program);
    process.setArguments(words.mid(1));
    return true;
}

ProcessRun StartFailure(const QProcess& process) {
    if (!QFileInfo(process.program()).isExecutable())
        return NotStarted(ErrorAccessDenied, QStringLiteral("Access is denied."));
    return NotStarted(ErrorBadExeFormat,
                      QStringLiteral("The file is not a program that can be run."));
}
#endif

} // namespace

ProcessRun RunProcess(const ProcessRequest& request) {
    QProcess process;
    ProcessRun run;
    std::wstring commandLineBuffer;
    if (!PrepareProcess(process, request, run, commandLineBuffer))
        return run;

    process.setStandardInputFile(QProcess::nullDevice());
    // The output file is given as an absolute path and opened in append mode, so earlier contents
    // stay.
    process.setStandardOutputFile(request.standardOutputFile.isEmpty()
                                      ? QProcess::nullDevice()
                                      : QFileInfo(request.standardOutputFile).absoluteFilePath(),
                                  QIODevice::Append);
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(-1))
        return StartFailure(process);

    const auto limit = int(request.waitLimit.count());
    // waitForFinished also returns false when the child has already ended, so the state check
    // counts that as an ending too.
    if (process.waitForFinished(limit) || process.state() == QProcess::NotRunning) {
        run.ending = process.exitStatus() == QProcess::NormalExit ? ProcessRun::Ending::Exited
                                                                  : ProcessRun::Ending::Crashed;
        run.exitCode = process.exitCode();
    } else {
        // The child is killed once the limit passes, and the wait until it is gone is counted in
        // the duration.
        process.kill();
        process.waitForFinished(-1);
        run.ending = ProcessRun::Ending::TimedOut;
    }
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = process.readAllStandardError();
    return run;
}
