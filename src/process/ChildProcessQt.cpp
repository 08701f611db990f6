#include "process/ChildProcess.h"

#include "process/CommandLine.h"
#include "process/ProgramLocator.h"

#include <QProcess>
#include <cerrno>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// Above every error number the system defines.
constexpr int MaxErrorNumber = 256;

ChildProcess::StartError SystemError(int code) {
    return {code, qt_error_string(code)};
}

// QProcess words a failed start as "function: text", the text being the system's own for the
// error number the child met; the number is found again from its text, so that the user sees the
// system's pair, as on Windows.
ChildProcess::StartError StartFailure(const QProcess& process) {
    const QString said = process.errorString();
    const qsizetype colon = said.lastIndexOf(QStringLiteral(": "));
    const QString text = colon < 0 ? said : said.mid(colon + 2);
    for (int code = 1; code < MaxErrorNumber; ++code)
        if (qt_error_string(code) == text)
            return SystemError(code);
    return {0, said};
}

// The kernel kills the child when the thread that forked it ends, which is this program's GUI
// thread: it lives as long as the program. A parent that died before the child could ask has
// left the child to another; the child then ends before it runs the tool.
void EndChildWithThisProgram([[maybe_unused]] QProcess& process) {
#ifdef Q_OS_LINUX
    const pid_t parent = getpid();
    // Between fork and exec only async-signal-safe calls.
    process.setChildProcessModifier([parent] {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(EXIT_FAILURE);
    });
#endif
}

} // namespace

struct ChildProcess::Platform {
    // Let go of by the destructor while a killed child has not ended yet.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    bool ended = false;
    bool killed = false;
};

ChildProcess::ChildProcess() : m_platform(std::make_unique<Platform>()) {
    QProcess* process = m_platform->process.get();
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { Q_EMIT OutputRead(process->readAllStandardOutput()); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, process] { Q_EMIT ErrorRead(process->readAllStandardError()); });
    connect(process, &QProcess::finished, this, [this, process] {
        // QProcess has read the pipes to their end by now; what it holds is handed on first.
        const QByteArray output = process->readAllStandardOutput();
        if (!output.isEmpty())
            Q_EMIT OutputRead(output);
        const QByteArray error = process->readAllStandardError();
        if (!error.isEmpty())
            Q_EMIT ErrorRead(error);
        m_platform->ended = true;
        Q_EMIT Ended();
    });
}

ChildProcess::~ChildProcess() {
    QProcess* process = m_platform->process.get();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning)
        return;
    if (!m_platform->killed) {
        process->kill();
        if (process->waitForFinished(int(KilledChildWaitLimit.count())))
            return;
    }
    // QProcess's own destructor would wait for the child once more: it deletes itself once the
    // child has ended instead.
    QProcess* const running = m_platform->process.release();
    connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

std::optional<ChildProcess::StartError> ChildProcess::Start(const QString& commandLine, bool) {
    const QStringList words = SplitCommandLine(commandLine);
    const QString program = LocateProgram(words.value(0));
    if (program.isEmpty())
        return SystemError(ENOENT);
    QProcess& process = *m_platform->process;
    process.setProgram(program);
    process.setArguments(words.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    EndChildWithThisProgram(process);
    process.start();
    if (!process.waitForStarted(-1))
        return StartFailure(process);
    return std::nullopt;
}

void ChildProcess::Kill() {
    m_platform->killed = true;
    m_platform->process->kill();
}

bool ChildProcess::HasEnded() const {
    return m_platform->ended;
}

ProcessRun::Ending ChildProcess::Ending() const {
    return m_platform->process->exitStatus() == QProcess::NormalExit ? ProcessRun::Ending::Exited
                                                                     : ProcessRun::Ending::Crashed;
}

int ChildProcess::ExitCode() const {
    return m_platform->process->exitCode();
}
