#include "bridge/ProcessLauncher.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <array>

#include <qt_windows.h>

namespace {

// CreateProcessW may write into its command line, so it gets a writable buffer of its own.
constexpr size_t CommandLineCapacity = 512;
constexpr DWORD ErrorPipeSize = 64 * 1024;
// How often standard error is emptied while the tool runs.
constexpr DWORD DrainInterval = 20;

QString SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message = length > 0 ? QString::fromWCharArray(text, int(length)) : QString();
    LocalFree(text);
    return message;
}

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

// The capture file, opened for appending so that the child's writes land after what is there
// (the runner empties it first).
HANDLE OpenOutput(const QString& file) {
    if (file.isEmpty())
        return OpenNullDevice(GENERIC_WRITE);
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    const std::wstring path =
        QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()).toStdWString();
    return CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

ProcessRun NotStarted(DWORD code) {
    ProcessRun run;
    run.systemErrorCode = int(code);
    run.systemErrorText = SystemMessage(code);
    return run;
}

// Keeps the first StandardErrorKept bytes the child writes to standard error and drops the
// rest, never blocking: only what the pipe already holds is read.
class ErrorDrain {
public:
    explicit ErrorDrain(HANDLE pipe) : m_pipe(pipe) {}

    void Take() {
        std::array<char, 16 * 1024> chunk{};
        DWORD available = 0;
        while (PeekNamedPipe(m_pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            DWORD read = 0;
            const DWORD wanted = std::min<DWORD>(available, DWORD(chunk.size()));
            if (!ReadFile(m_pipe, chunk.data(), wanted, &read, nullptr) || read == 0)
                return;
            const qsizetype room = StandardErrorKept - m_kept.size();
            if (room > 0)
                m_kept.append(chunk.data(), std::min<qsizetype>(room, read));
        }
    }
    QByteArray Kept() const { return m_kept; }

private:
    HANDLE m_pipe;
    QByteArray m_kept;
};

// Waits for the child until the deadline, emptying its standard error; true when it ended.
bool WaitUntil(HANDLE process, ErrorDrain& drain, const QElapsedTimer& clock,
               std::chrono::milliseconds deadline) {
    for (;;) {
        const qint64 left = deadline.count() - clock.elapsed();
        const DWORD slice = DWORD(std::clamp<qint64>(left, 0, DrainInterval));
        const DWORD waited = WaitForSingleObject(process, slice);
        drain.Take();
        if (waited != WAIT_TIMEOUT)
            return true;
        if (left <= DrainInterval)
            return false;
    }
}

bool AskWhileRunning(ErrorDrain& drain, const ProcessRequest& request) {
    if (!request.stopAtMark)
        return true;
    // The tool keeps running while the question is open, so its pipe is emptied meanwhile.
    QTimer timer;
    timer.setInterval(int(DrainInterval));
    QObject::connect(&timer, &QTimer::timeout, [&drain] { drain.Take(); });
    timer.start();
    return request.stopAtMark();
}

// An ending by an unhandled exception has an NTSTATUS error code as its status.
bool EndedByException(DWORD status) {
    return (status & 0xF0000000u) == 0xC0000000u;
}

} // namespace

ProcessRun RunProcess(const ProcessRequest& request) {
    std::array<wchar_t, CommandLineCapacity + 1> commandLine{};
    const std::wstring line = request.commandLine.toStdWString();
    std::copy_n(line.begin(), std::min(line.size(), CommandLineCapacity), commandLine.begin());

    const Handle input(OpenNullDevice(GENERIC_READ));
    Handle output(OpenOutput(request.standardOutputFile));
    if (!input || !output)
        return NotStarted(GetLastError());
    Handle errorRead;
    Handle errorWrite;
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    if (!CreatePipe(errorRead.receive(), errorWrite.receive(), &inheritable, ErrorPipeSize))
        return NotStarted(GetLastError());
    SetHandleInformation(errorRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = request.showMode;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = errorWrite.get();
    PROCESS_INFORMATION started{};
    QElapsedTimer clock;
    clock.start();
    const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr,
                                        nullptr, &startup, &started);
    // Taken at once, before any other call can overwrite it.
    const DWORD createError = created ? 0 : GetLastError();
    // The child holds its own copies; ours must go so the capture is closed when it ends.
    output.Close();
    errorWrite.Close();
    if (!created)
        return NotStarted(createError);
    const Handle process(started.hProcess);
    const Handle thread(started.hThread);

    ProcessRun run;
    ErrorDrain drain(errorRead.get());
    std::chrono::milliseconds deadline = request.waitLimit;
    bool stopped = false;
    while (!WaitUntil(process.get(), drain, clock, deadline)) {
        const bool stop = AskWhileRunning(drain, request);
        if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0)
            break;
        if (stop) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), INFINITE);
            stopped = true;
            break;
        }
        deadline += request.waitLimit;
    }
    drain.Take();
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    run.ending = stopped                   ? ProcessRun::Ending::TimedOut
                 : EndedByException(status) ? ProcessRun::Ending::Crashed
                                            : ProcessRun::Ending::Exited;
    run.exitCode = stopped ? 0 : int(status);
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = drain.Kept();
    return run;
}
