/*
 * Runs the tool as a child process through QProcess with no waiting for its end. Start splits the
 * command line, finds the program and starts it with standard input from the null device. Each
 * chunk of output or error is passed on as it arrives. When the child finishes, whatever is left
 * in the pipes is emitted first, then the child is marked as ended, and only then is Ended
 * emitted. The destructor stops a child that is still running.
 */
#include "bridge/ChildProcess.h"

#include "bridge/CommandLine.h"
#include "bridge/ProgramLocator.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// These numbers mirror the Windows error codes for a missing file, denied access and a file that
// is not a program.
constexpr int ErrorFileNotFound = 2;
constexpr int ErrorAccessDenied = 5;
constexpr int ErrorBadExeFormat = 193;

// The same answers the Windows process services give for a program that cannot be started.
ChildProcess::StartError StartFailure(const QString& program) {
    // A program that LocateProgram could not find arrives empty here, so it is reported as not
    // found.
    if (program.isEmpty())
        return {ErrorFileNotFound, QStringLiteral("The system cannot find the file specified.")};
    // A file that exists but cannot be run is reported as denied; any other failure counts as a
    // bad program format.
    if (!QFileInfo(program).isExecutable())
        return {ErrorAccessDenied, QStringLiteral("Access is denied.")};
    return {ErrorBadExeFormat, QStringLiteral("The file is not a program that can be run.")};
}

} // namespace

struct ChildProcess::Platform {
    QProcess process;
    bool ended = false;
};

ChildProcess::ChildProcess() : m_platform(std::make_unique<Platform>()) {
    QProcess& process = m_platform->process;
    connect(&process, &QProcess::readyReadStandardOutput, this,
            [this] { Q_EMIT OutputRead(m_platform->process.readAllStandardOutput()); });
    connect(&process, &QProcess::readyReadStandardError, this,
            [this] { Q_EMIT ErrorRead(m_platform->process.readAllStandardError()); });
    connect(&process, &QProcess::finished, this, [this] {
        // QProcess has read the pipes to their end by now; what it holds is handed on first.
        const QByteArray output = m_platform->process.readAllStandardOutput();
        if (!output.isEmpty())
            Q_EMIT OutputRead(output);
        const QByteArray error = m_platform->process.readAllStandardError();
        if (!error.isEmpty())
            Q_EMIT ErrorRead(error);
        // The flag is set before Ended is emitted, so HasEnded already answers true inside any
        // handler that receives the signal.
        m_platform->ended = true;
        Q_EMIT Ended();
    });
}

ChildProcess::~ChildProcess() {
    // Disconnecting first means the kill below cannot emit output or Ended into an object that is
    // being destroyed; the wait blocks until the child is gone.
    m_platform->process.disconnect(this);
    if (m_platform->process.state() != QProcess::NotRunning) {
        m_platform->process.kill();
        m_platform->process.waitForFinished(-1);
    }
}

std::optional<ChildProcess::StartError> ChildProcess::Start(const QString& commandLine, bool) {
    const QStringList words = SplitCommandLine(commandLine);
    const QString program = LocateProgram(words.value(0));
    if (program.isEmpty())
        return StartFailure(program);
    QProcess& process = m_platform->process;
    process.setProgram(program);
    // Everything after the first word of the command line becomes the arguments.
    process.setArguments(words.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Blocks until the child has either started or failed to start.
    if (!process.waitForStarted(-1))
        return StartFailure(program);
    return std::nullopt;
}

void ChildProcess::Kill() {
    m_platform->process.kill();
}

bool ChildProcess::HasEnded() const {
    return m_platform->ended;
}

ProcessRun::Ending ChildProcess::Ending() const {
    // Any end other than a normal exit, such as a kill, counts as a crash.
    return m_platform->process.exitStatus() == QProcess::NormalExit ? ProcessRun::Ending::Exited
                                                                    : ProcessRun::Ending::Crashed;
}

int ChildProcess::ExitCode() const {
    return m_platform->process.exitCode();
}
