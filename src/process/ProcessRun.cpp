#include "process/ProcessRun.h"

#include "base/WriteAll.h"
#include "process/ChildProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>
#include <optional>

namespace {

// Lets the thread's events run until the child has ended or, when a limit is given, until the
// limit is reached; true when the child has ended. Events are processed one pass at a time rather
// than in an event loop of our own, which an application asked to quit would no longer enter.
bool WaitForEnd(const ChildProcess& child, std::optional<std::chrono::milliseconds> limit) {
    QTimer mark;
    mark.setSingleShot(true);
    if (limit)
        mark.start(*limit);
    while (!child.HasEnded() && (!limit || mark.isActive()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return child.HasEnded();
}

bool AskToStop(const ProcessRequest& request, const ChildProcess& child) {
    return !request.stopAtMark || request.stopAtMark(child);
}

ProcessRun NotStarted(const ChildProcess::StartError& error) {
    ProcessRun run;
    run.systemErrorCode = error.code;
    run.systemErrorText = error.text;
    return run;
}

} // namespace

ProcessRun RunProcess(const ProcessRequest& request, QIODevice* output) {
    ChildProcess child;
    QByteArray kept;
    QString outputError;
    QObject::connect(&child, &ChildProcess::OutputRead, [&](const QByteArray& bytes) {
        if (output && outputError.isEmpty() && !WriteAll(*output, bytes))
            outputError = output->errorString();
    });
    QObject::connect(&child, &ChildProcess::ErrorRead, [&kept](const QByteArray& bytes) {
        KeepStandardError(kept, bytes.constData(), bytes.size());
    });
    QElapsedTimer clock;
    clock.start();
    if (const std::optional<ChildProcess::StartError> error =
            child.Start(request.commandLine, request.hiddenConsole))
        return NotStarted(*error);

    bool stopped = false;
    bool stillRunning = false;
    // The tool keeps running, and its pipes keep being emptied, while the question is open; it
    // may end meanwhile, and then it is not stopped.
    while (!WaitForEnd(child, request.waitLimit)) {
        if (AskToStop(request, child) && !child.HasEnded()) {
            child.Kill();
            stillRunning = !WaitForEnd(child, KilledChildWaitLimit);
            stopped = true;
            break;
        }
    }
    ProcessRun run;
    run.ending = stopped ? ProcessRun::Ending::TimedOut : child.Ending();
    run.stillRunning = stillRunning;
    run.exitCode = stopped ? 0 : child.ExitCode();
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = kept;
    run.outputError = outputError;
    return run;
}
