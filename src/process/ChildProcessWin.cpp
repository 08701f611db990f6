#include "process/ProcessBackEnds.h"

#include "base/WindowsErrorText.h"
#include "process/CommandLine.h"
#include "process/ProgramLocator.h"

#include <QDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <qt_windows.h>

namespace {

// Large enough that a tool which writes a lot waits little between two drains.
constexpr DWORD PipeSize = 1024 * 1024;
// How often the pipes are emptied and the child looked at while the tool runs. (A wait object
// registered with the system's thread pool would say sooner that the child ended, but Wine never
// signals one for a process.)
constexpr int DrainInterval = 20;

// A handle closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    HANDLE get() const { return m_handle; }
    HANDLE* receive() { return &m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset(HANDLE handle) {
        Close();
        m_handle = handle;
    }
    void Close() {
        if (m_handle)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

SECURITY_ATTRIBUTES Inheritable() {
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

HANDLE OpenNullDevice(DWORD access) {
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool CreateChildPipe(Handle& ours, Handle& childs) {
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    if (!CreatePipe(ours.receive(), childs.receive(), &inheritable, PipeSize))
        return false;
    SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
    return true;
}

// Reads what the pipe already holds, without ever blocking.
QByteArray ReadAvailable(HANDLE pipe) {
    QByteArray bytes;
    std::array<char, size_t{16} * 1024> chunk{};
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD read = 0;
        const DWORD wanted = std::min<DWORD>(available, DWORD(chunk.size()));
        if (!ReadFile(pipe, chunk.data(), wanted, &read, nullptr) || read == 0)
            break;
        bytes.append(chunk.data(), qsizetype(read));
    }
    return bytes;
}

// The system kills every process in the job when the job's last handle closes. The back end
// holds the only one, which the system closes when this program ends, however it ends: the tool
// then cannot go on writing into a working folder that a new start has already put in order.
bool KillOnClose(HANDLE job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                   DWORD(sizeof(limits))) != FALSE;
}

// An ending by an unhandled exception has an NTSTATUS error code as its status.
bool EndedByException(DWORD status) {
    return (status & 0xF0000000u) == 0xC0000000u;
}

class Win32Child : public ProcessBackEnd {
public:
    Win32Child();
    ~Win32Child() override;
    Win32Child(const Win32Child&) = delete;
    Win32Child& operator=(const Win32Child&) = delete;

    std::optional<StartError> Start(const QString& commandLine,
                                    const QString& workingDirectory) override;
    void Kill() override;

private:
    // Closed last, ending whatever still runs in it.
    Handle m_job;
    Handle m_process;
    Handle m_outputRead;
    Handle m_errorRead;
    QTimer m_drain;
    bool m_ended = false;
    bool m_killed = false;
};

Win32Child::Win32Child() {
    m_drain.setInterval(DrainInterval);
    // The timer runs on after the end and does nothing then: stopping it from its own timeout
    // leaves the thread waiting for nothing under Wine.
    connect(&m_drain, &QTimer::timeout, this, [this] {
        if (m_ended)
            return;
        // Looked at before the pipes are read: once it has ended, what they hold is all there is.
        const bool ended = WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0;
        const QByteArray output = ReadAvailable(m_outputRead.get());
        const QByteArray error = ReadAvailable(m_errorRead.get());
        if (!output.isEmpty())
            Q_EMIT OutputRead(output);
        if (!error.isEmpty())
            Q_EMIT ErrorRead(error);
        if (!ended)
            return;
        DWORD status = 0;
        GetExitCodeProcess(m_process.get(), &status);
        m_ended = true;
        Q_EMIT Done(EndedByException(status) ? ProcessRun::Ending::Crashed
                                             : ProcessRun::Ending::Exited,
                    int(status));
    });
}

Win32Child::~Win32Child() {
    if (m_process && !m_ended && !m_killed) {
        TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), DWORD(KilledChildWaitLimit.count()));
    }
}

std::optional<ProcessBackEnd::StartError> Win32Child::Start(const QString& commandLine,
                                                            const QString& workingDirectory) {
    // CreateProcessW may write into its command line, so it gets a writable copy of its own.
    std::vector<wchar_t> line(size_t(commandLine.size()) + 1, L'\0');
    commandLine.toWCharArray(line.data());

    // The child writes into pipes that only this process reads: no handle of a capture file
    // outlives the run in a console host or elsewhere, so it can be read and deleted at once.
    const Handle input(OpenNullDevice(GENERIC_READ));
    Handle outputWrite;
    Handle errorWrite;
    if (!input || !CreateChildPipe(m_outputRead, outputWrite) ||
        !CreateChildPipe(m_errorRead, errorWrite))
        return WindowsStartError(GetLastError());
    // Not inheritable: a handle to it in the tool would keep the job open after this program.
    m_job.Reset(CreateJobObjectW(nullptr, nullptr));
    if (!m_job || !KillOnClose(m_job.get()))
        return WindowsStartError(GetLastError());

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input.get();
    startup.hStdOutput = outputWrite.get();
    startup.hStdError = errorWrite.get();
    const std::wstring directory = QDir::toNativeSeparators(workingDirectory).toStdWString();
    // Named in full as it is found in the run's folder: the system's own search would look in
    // this program's current directory instead. One found nowhere is left to the system to refuse.
    const QString program = LocateProgram(SplitCommandLine(commandLine).value(0), workingDirectory);
    const std::wstring programPath = QDir::toNativeSeparators(program).toStdWString();
    PROCESS_INFORMATION started{};
    const BOOL created = CreateProcessW(
        program.isEmpty() ? nullptr : programPath.c_str(), line.data(), nullptr, nullptr, TRUE,
        CREATE_NEW_CONSOLE | CREATE_SUSPENDED | NORMAL_PRIORITY_CLASS, nullptr,
        directory.empty() ? nullptr : directory.c_str(), &startup, &started);
    // Taken at once, before any other call can overwrite it.
    const DWORD createError = created ? 0 : GetLastError();
    if (!created)
        return WindowsStartError(createError, SplitCommandLine(commandLine).value(0));
    m_process.Reset(started.hProcess);
    const Handle thread(started.hThread);
    // The child joins the job before it runs, so that nothing it starts escapes the job either.
    // One that cannot join is never run: it could outlive this program.
    if (!AssignProcessToJobObject(m_job.get(), m_process.get()) ||
        ResumeThread(thread.get()) == DWORD(-1)) {
        const DWORD joinError = GetLastError();
        TerminateProcess(m_process.get(), 1);
        m_process.Close();
        return WindowsStartError(joinError);
    }
    // The child holds its own copies of the write ends.
    outputWrite.Close();
    errorWrite.Close();

    m_drain.start();
    return std::nullopt;
}

void Win32Child::Kill() {
    m_killed = true;
    TerminateProcess(m_process.get(), 1);
}

} // namespace

std::unique_ptr<ProcessBackEnd> MakeWin32Child() {
    return std::make_unique<Win32Child>();
}

ProcessBackEnd::StartError WindowsStartError(unsigned long code, const QString& program) {
    return {int(code), WindowsErrorText(code).replace(QStringLiteral("%1"), program)};
}
