#include "process/ProcessRun.h"

#include "base/WriteAll.h"
#include "process/EndNotifier.h"
#include "process/ProcessBackEnds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// How the child ended, as its back end told.
struct ChildEnd {
    ProcessRun::Ending ending;
    int exitCode;
};

// How often the wait looks again at the child's end and the mark, whatever woke it or not.
constexpr std::chrono::milliseconds WakeInterval(20);

// Lets the thread's events run until the child has ended, until `over` is set,
// or, when a limit is given, until the limit is reached; true when the child has ended. Events are
// processed one pass at a time rather than in an event loop of our own, which an application
// asked to quit would no longer enter. Under Wine a thread waiting for more events can sleep on
// past what should wake it (the end of a QProcess child; the mark's timer, when nothing else
// arrives): a tick of its own keeps it looking.
bool WaitForEnd(const std::optional<ChildEnd>& end, std::optional<std::chrono::milliseconds> limit,
                const bool& over = false) {
    QTimer mark;
    mark.setSingleShot(true);
    if (limit)
        mark.start(*limit);
    QTimer wake;
    wake.start(WakeInterval);
    while (!end && !over && (!limit || mark.isActive()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return end.has_value();
}

// Appends what fits of a chunk of standard error within StandardErrorKept; the rest is dropped,
// so a flood cannot exhaust memory.
void KeepStandardError(QByteArray& kept, const QByteArray& bytes) {
    const qsizetype room = StandardErrorKept - kept.size();
    if (room > 0)
        kept.append(bytes.constData(), std::min(room, bytes.size()));
}

bool AskToStop(const ProcessRequest& request, const EndNotifier& child) {
    return !request.stopAtMark || request.stopAtMark(child);
}

ProcessRun NotStarted(const ProcessBackEnd::StartError& error) {
    ProcessRun run;
    run.systemErrorCode = error.code;
    run.systemErrorText = error.text;
    return run;
}

} // namespace

ProcessRun RunProcess(const ProcessRequest& request, QIODevice* output,
                      const ProcessRunSetup& setup) {
    QByteArray kept;
    QString outputError;
    std::optional<ChildEnd> end;
    // What a question at a mark is handed, to close itself when the child ends.
    EndNotifier endNotifier;
    // Made last, so destroyed first: nothing it still says reaches what is gone.
    const std::unique_ptr<ProcessBackEnd> child =
        setup.makeBackEnd ? setup.makeBackEnd() : MakePlatformChild();
    bool outputFailed = false;
    QObject::connect(child.get(), &ProcessBackEnd::OutputRead, [&](const QByteArray& bytes) {
        if (output && !outputFailed && !WriteAll(*output, bytes)) {
            outputFailed = true;
            outputError = output->errorString();
        }
    });
    QObject::connect(child.get(), &ProcessBackEnd::ErrorRead,
                     [&kept](const QByteArray& bytes) { KeepStandardError(kept, bytes); });
    QObject::connect(child.get(), &ProcessBackEnd::Done,
                     [&](ProcessRun::Ending ending, int exitCode) {
                         end = ChildEnd{ending, exitCode};
                         Q_EMIT endNotifier.Ended();
                     });
    QElapsedTimer clock;
    clock.start();
    if (const std::optional<ProcessBackEnd::StartError> error =
            child->Start(request.commandLine, request.workingDirectory))
        return NotStarted(*error);

    bool stopped = false;
    bool stillRunning = false;
    // Output that can no longer be kept ends the child at once: left running, it would write on
    // into nothing until the mark blamed it for not finishing. The tool keeps running, and its
    // pipes keep being emptied, while the question is open; it may end meanwhile, and then it is
    // not stopped.
    std::optional<std::chrono::milliseconds> mark = request.waitLimit;
    if (mark && setup.markLength)
        mark = setup.markLength;
    while (!WaitForEnd(end, mark, outputFailed)) {
        if (outputFailed || (AskToStop(request, endNotifier) && !end)) {
            child->Kill();
            stillRunning = !WaitForEnd(end, setup.killedChildWaitLimit);
            stopped = true;
            break;
        }
    }
    ProcessRun run;
    run.ending = stopped ? ProcessRun::Ending::Stopped : end->ending;
    run.stillRunning = stillRunning;
    run.exitCode = stopped ? 0 : end->exitCode;
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = kept;
    run.outputError = outputError;
    return run;
}
