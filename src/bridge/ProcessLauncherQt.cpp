/*
 * Runs one command line as a child process through QProcess and reports how it ended, with its
 * standard error kept and its standard output appended to a file or discarded. RunProcess splits
 * the line, locates the program and starts it. It then waits in steps of the request's wait limit,
 * reading standard error as it arrives. At each lapse it calls the request's stopAtMark question,
 * killing the child on a yes and otherwise allowing another wait limit. A start that fails returns
 * a run carrying only the system error code and text.
 */
#include "bridge/ProcessLauncher.h"

#include "bridge/CommandLine.h"
#include "bridge/ProgramLocator.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <climits>

namespace {

// Named after the Windows error codes, so both launchers report the same codes for a program that
// cannot be started.
constexpr int ErrorFileNotFound = 2;
constexpr int ErrorAccessDenied = 5;
constexpr int ErrorBadExeFormat = 193;

// Fills only the system error fields; everything else keeps ProcessRun's defaults.
ProcessRun NotStarted(int code, const QString& text) {
    ProcessRun run;
    run.systemErrorCode = code;
    run.systemErrorText = text;
    return run;
}

// The same answers the Windows process services give for a program that cannot be started.
ProcessRun StartFailure(const QString& program) {
    // The locator found nothing, so "not found"; an existing file that is not executable is
    // "access denied"; any other start failure is taken as a bad program format.
    if (program.isEmpty())
        return NotStarted(ErrorFileNotFound,
                          QStringLiteral("The system cannot find the file specified."));
    if (!QFileInfo(program).isExecutable())
        return NotStarted(ErrorAccessDenied, QStringLiteral("Access is denied."));
    return NotStarted(ErrorBadExeFormat,
                      QStringLiteral("The file is not a program that can be run."));
}

// Empties the child's standard error into what is kept of it.
class ErrorDrain {
public:
    explicit ErrorDrain(QProcess& process) : m_process(process) {}

    // Reads only what is already buffered on standard error; KeepStandardError decides how much of
    // it is kept.
    void Take() {
        const QByteArray chunk = m_process.readAllStandardError();
        KeepStandardError(m_kept, chunk.constData(), chunk.size());
    }
    QByteArray Kept() const { return m_kept; }

private:
    QProcess& m_process;
    QByteArray m_kept;
};

// Clamped because the QProcess waits take an int: a deadline of 600000 ms at 600250 ms elapsed
// gives -250, which becomes 0.
int MillisecondsUntil(const QElapsedTimer& clock, std::chrono::milliseconds deadline) {
    const qint64 left = deadline.count() - clock.elapsed();
    return int(std::clamp<qint64>(left, 0, INT_MAX));
}

// Waits for the child, draining its standard error; true when it ended, false when it is still
// running at the deadline.
bool WaitUntil(QProcess& process, ErrorDrain& drain, const QElapsedTimer& clock,
               std::chrono::milliseconds deadline) {
    while (process.state() != QProcess::NotRunning) {
        const int left = MillisecondsUntil(clock, deadline);
        // No time left means the deadline has passed while the child still runs.
        if (left == 0)
            return false;
        // Standard error is the read channel, so this wakes on each chunk of it.
        if (process.waitForReadyRead(left)) {
            drain.Take();
        } else if (process.state() != QProcess::NotRunning) {
            // Standard error was closed early: nothing more can arrive on it.
            process.waitForFinished(MillisecondsUntil(clock, deadline));
            drain.Take();
        }
    }
    return true;
}

// Without a question, every lapse of the wait limit means stop.
bool AskWhileRunning(QProcess& process, ErrorDrain& drain, const ProcessRequest& request) {
    if (!request.stopAtMark)
        return true;
    // The question's own event loop keeps the pipe drained, so the tool never blocks on it.
    const QMetaObject::Connection connection =
        QObject::connect(&process, &QProcess::readyReadStandardError, [&drain] { drain.Take(); });
    const bool stop = request.stopAtMark();
    // Disconnected at once, so the lambda's reference to the drain is used only while the question
    // is open.
    QObject::disconnect(connection);
    return stop;
}

} // namespace

ProcessRun RunProcess(const ProcessRequest& request) {
    const QStringList words = SplitCommandLine(request.commandLine);
    // value(0) yields an empty name for an empty command line, which the locator is given as it
    // is.
    const QString program = LocateProgram(words.value(0));
    if (program.isEmpty())
        return StartFailure(program);

    QProcess process;
    process.setProgram(program);
    process.setArguments(words.mid(1));
    // The child gets no input, so it cannot wait on a read from standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    // Append keeps what the file already holds; a relative name is made absolute before the child
    // starts.
    process.setStandardOutputFile(request.standardOutputFile.isEmpty()
                                      ? QProcess::nullDevice()
                                      : QFileInfo(request.standardOutputFile).absoluteFilePath(),
                                  QIODevice::Append);
    process.setReadChannel(QProcess::StandardError);
    // Started before the process, so the duration includes its start-up.
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(-1))
        return StartFailure(program);

    ProcessRun run;
    ErrorDrain drain(process);
    // First deadline at one wait limit; each declined question adds another, so 10 minutes becomes
    // 20, then 30.
    std::chrono::milliseconds deadline = request.waitLimit;
    bool stopped = false;
    while (!WaitUntil(process, drain, clock, deadline)) {
        // A child that ended on its own while the question was open is not killed and keeps its
        // own ending.
        if (AskWhileRunning(process, drain, request) && process.state() != QProcess::NotRunning) {
            process.kill();
            // Waited for, so the exit state read below is settled.
            process.waitForFinished(-1);
            stopped = true;
            break;
        }
        deadline += request.waitLimit;
    }
    // Picks up whatever the child wrote to standard error just before it ended.
    drain.Take();
    run.ending = stopped                                        ? ProcessRun::Ending::TimedOut
                 : process.exitStatus() == QProcess::NormalExit ? ProcessRun::Ending::Exited
                                                                : ProcessRun::Ending::Crashed;
    // A killed child reports exit code 0 and the TimedOut ending.
    run.exitCode = stopped ? 0 : process.exitCode();
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = drain.Kept();
    return run;
}
