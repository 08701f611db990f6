#include "process/ProcessBackEnds.h"

#include "process/CommandLine.h"
#include "process/ProgramLocator.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <utility>
#include <vector>

#include <qt_windows.h>
#else
#include <cerrno>
#endif

#ifdef Q_OS_LINUX
#include "base/LocalText.h"

#include <QFile>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#endif

namespace {

#ifdef Q_OS_WIN
constexpr int ProgramNotFound = ERROR_FILE_NOT_FOUND;
// System error codes lie below this.
constexpr int MaxErrorNumber = 16000;
#else
constexpr int ProgramNotFound = ENOENT;
#endif

// On Windows in the words the Win32 back end uses; Qt's own have no place for the program's name.
ProcessBackEnd::StartError SystemError(int code, [[maybe_unused]] const QString& program) {
#ifdef Q_OS_WIN
    return WindowsStartError(DWORD(code), program);
#else
    return {code, qt_error_string(code)};
#endif
}

// The user sees the system's pair, number and text, as from the Win32 back end: on Linux the
// number the child's exec met (`execError`, 0 when the start failed before the exec), on Windows
// the number whose text Qt gives after "function: ", since Qt keeps no number of its own there.
// Otherwise QProcess's own sentence.
ProcessBackEnd::StartError StartFailure(const QProcess& process, const QString& program,
                                        [[maybe_unused]] int execError) {
    const QString said = process.errorString();
#ifdef Q_OS_WIN
    const QString text = said.mid(said.lastIndexOf(QStringLiteral(": ")) + 2);
    for (int code = 1; code < MaxErrorNumber; ++code)
        if (qt_error_string(code) == text)
            return SystemError(code, program);
#else
    if (execError != 0)
        return SystemError(execError, program);
#endif
    return {0, said};
}

#ifdef Q_OS_LINUX
// The program's path and its arguments as the child's argv, made before the fork: between fork
// and exec nothing may allocate.
class ExactArguments {
public:
    ExactArguments(const QString& program, const QStringList& arguments) {
        m_words << QFile::encodeName(program);
        for (const QString& argument : arguments)
            m_words << ToLocal8BitExact(argument);
        for (QByteArray& word : m_words)
            m_argv.push_back(word.data());
        m_argv.push_back(nullptr);
    }
    ExactArguments(const ExactArguments&) = delete;
    ExactArguments& operator=(const ExactArguments&) = delete;

    const char* Program() const { return m_argv.front(); }
    char* const* Argv() const { return m_argv.data(); }

private:
    QList<QByteArray> m_words;
    std::vector<char*> m_argv;
};

// A pipe through which the child tells the error number its exec met. Both ends close on exec,
// so that a child that runs the tool says nothing, and neither end blocks.
class ExecErrorPipe {
public:
    ExecErrorPipe() {
        if (pipe2(m_ends, O_CLOEXEC | O_NONBLOCK) != 0)
            m_ends[0] = m_ends[1] = -1;
    }
    ExecErrorPipe(const ExecErrorPipe&) = delete;
    ExecErrorPipe& operator=(const ExecErrorPipe&) = delete;
    ~ExecErrorPipe() {
        CloseWriteEnd();
        if (m_ends[0] >= 0)
            close(m_ends[0]);
    }

    int WriteEnd() const { return m_ends[1]; }
    // Once the child has been made: then only the child holds the write end.
    void CloseWriteEnd() {
        if (m_ends[1] >= 0)
            close(m_ends[1]);
        m_ends[1] = -1;
    }
    // What the child wrote, once its start has failed; 0 when it wrote nothing.
    int Read() const {
        int code = 0;
        return m_ends[0] >= 0 && read(m_ends[0], &code, sizeof code) == ssize_t(sizeof code) ? code
                                                                                             : 0;
    }

private:
    int m_ends[2] = {-1, -1};
};

// The child runs the program itself, each argument the bytes its text holds: QProcess would
// encode the arguments as UTF-8 and lose each byte of a listed name that is no UTF-8. Should that
// exec fail, the child writes its error number into `execError`, and QProcess's own exec of the
// same program then fails alike and reports the failure. Before the exec, the child asks the
// kernel to kill it when the thread that forked it ends, which is this program's GUI thread: it
// lives as long as the program. A parent that died before the child could ask has left the child
// to another; the child then ends before it runs the tool.
void HandOverExactArguments(QProcess& process, const QString& program, const QStringList& arguments,
                            int execError) {
    const pid_t parent = getpid();
    auto exact = std::make_shared<const ExactArguments>(program, arguments);
    // Between fork and exec only async-signal-safe calls. The child runs on this program's stack
    // until it execs (QProcess forks with vfork's sharing), so a frame it leaves by exec must not
    // mark that stack for AddressSanitizer, which would take the program's own later frames
    // there for overruns.
    process.setChildProcessModifier(
        [ parent, exact, execError ]() __attribute__((no_sanitize_address)) {
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
                _exit(EXIT_FAILURE);
            execv(exact->Program(), exact->Argv());
            const int code = errno;
            // Should the pipe take nothing, QProcess's own report still tells that the start
            // failed.
            [[maybe_unused]] const ssize_t written = write(execError, &code, sizeof code);
        });
}
#endif

#ifdef Q_OS_WIN
// CreateProcess gets the command line exactly as it was built, as from the Win32 back end, rather
// than the words quoted again by QProcess; the child's console is its own, hidden.
void HandOverCommandLine(QProcess& process, const QString& commandLine) {
    std::vector<wchar_t> line(size_t(commandLine.size()) + 1, L'\0');
    commandLine.toWCharArray(line.data());
    process.setCreateProcessArgumentsModifier(
        [line = std::move(line)](QProcess::CreateProcessArguments* arguments) mutable {
            arguments->arguments = line.data();
            arguments->flags = (arguments->flags & ~DWORD{CREATE_NO_WINDOW}) | CREATE_NEW_CONSOLE;
            arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            arguments->startupInfo->wShowWindow = SW_HIDE;
        });
}
#endif

class QProcessChild : public ProcessBackEnd {
public:
    QProcessChild();
    ~QProcessChild() override;
    QProcessChild(const QProcessChild&) = delete;
    QProcessChild& operator=(const QProcessChild&) = delete;

    std::optional<StartError> Start(const QString& commandLine,
                                    const QString& workingDirectory) override;
    void Kill() override;

private:
    // Let go of by the destructor while a killed child has not ended yet.
    std::unique_ptr<QProcess> m_process = std::make_unique<QProcess>();
    bool m_killed = false;
};

QProcessChild::QProcessChild() {
    QProcess* process = m_process.get();
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { Q_EMIT OutputRead(process->readAllStandardOutput()); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, process] { Q_EMIT ErrorRead(process->readAllStandardError()); });
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                // QProcess has read the pipes to their end by now; what it holds is handed on
                // first.
                const QByteArray output = process->readAllStandardOutput();
                if (!output.isEmpty())
                    Q_EMIT OutputRead(output);
                const QByteArray error = process->readAllStandardError();
                if (!error.isEmpty())
                    Q_EMIT ErrorRead(error);
                Q_EMIT Done(status == QProcess::NormalExit ? ProcessRun::Ending::Exited
                                                           : ProcessRun::Ending::Crashed,
                            exitCode);
            });
}

QProcessChild::~QProcessChild() {
    QProcess* process = m_process.get();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning)
        return;
    if (!m_killed) {
        process->kill();
        if (process->waitForFinished(int(KilledChildWaitLimit.count())))
            return;
    }
    // QProcess's own destructor would wait for the child once more: it deletes itself once the
    // child has ended instead.
    QProcess* const running = m_process.release();
    connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

std::optional<ProcessBackEnd::StartError> QProcessChild::Start(const QString& commandLine,
                                                               const QString& workingDirectory) {
    const QStringList words = SplitCommandLine(commandLine);
    const QString program = LocateProgram(words.value(0), workingDirectory);
    if (program.isEmpty())
        return SystemError(ProgramNotFound, words.value(0));
    QProcess& process = *m_process;
    process.setProgram(program);
#ifdef Q_OS_WIN
    HandOverCommandLine(process, commandLine);
#else
    process.setArguments(words.mid(1));
#endif
    int execError = 0;
#ifdef Q_OS_LINUX
    ExecErrorPipe execErrorPipe;
    HandOverExactArguments(process, program, words.mid(1), execErrorPipe.WriteEnd());
#endif
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
#ifdef Q_OS_LINUX
    execErrorPipe.CloseWriteEnd();
#endif
    if (!process.waitForStarted(-1)) {
#ifdef Q_OS_LINUX
        execError = execErrorPipe.Read();
#endif
        return StartFailure(process, words.value(0), execError);
    }
    return std::nullopt;
}

void QProcessChild::Kill() {
    m_killed = true;
    m_process->kill();
}

} // namespace

std::unique_ptr<ProcessBackEnd> MakeQProcessChild() {
    return std::make_unique<QProcessChild>();
}
