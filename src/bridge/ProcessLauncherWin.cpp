#include "bridge/ProcessLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>

#include <qt_windows.h>

namespace {

// CreateProcessW may write into its command line, so it gets a writable buffer of its own.
constexpr size_t CommandLineCapacity = 512;
constexpr DWORD PipeSize = 64 * 1024;
// How often standard error is emptied while the tool runs.
constexpr DWORD DrainInterval = 20;

QString SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, int(length)) : QString();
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

ProcessRun NotStarted(DWORD code) {
    ProcessRun run;
    run.systemErrorCode = int(code);
    run.systemErrorText = SystemMessage(code);
    return run;
}

// Empties a pipe from the child without ever blocking: only what the pipe already holds is read,
// and each chunk goes to the sink.
class PipeDrain {
public:
    PipeDrain(HANDLE pipe, std::function<void(const char*, qsizetype)> sink)
        : m_pipe(pipe), m_sink(std::move(sink)) {}

    void Take() {
        std::array<char, size_t{16} * 1024> chunk{};
        DWORD available = 0;
        while (PeekNamedPipe(m_pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            DWORD read = 0;
            const DWORD wanted = std::min<DWORD>(available, DWORD(chunk.size()));
            if (!ReadFile(m_pipe, chunk.data(), wanted, &read, nullptr) || read == 0)
                return;
            m_sink(chunk.data(), qsizetype(read));
        }
    }

private:
    HANDLE m_pipe;
    std::function<void(const char*, qsizetype)> m_sink;
};

// The child's standard output and standard error, emptied together.
struct Drains {
    PipeDrain output;
    PipeDrain error;

    void Take() {
        output.Take();
        error.Take();
    }
};

// Waits for the child until the deadline, emptying its standard error; true when it ended.
bool WaitUntil(HANDLE process, Drains& drain, const QElapsedTimer& clock,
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

bool AskWhileRunning(Drains& drain, const ProcessRequest& request) {
    if (!request.stopAtMark)
        return true;
    // The tool keeps running while the question is open, so its pipes are emptied meanwhile.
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

bool CreateChildPipe(Handle& ours, Handle& childs) {
    SECURITY_ATTRIBUTES inheritable = Inheritable();
    if (!CreatePipe(ours.receive(), childs.receive(), &inheritable, PipeSize))
        return false;
    SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
    return true;
}

} // namespace

ProcessRun RunProcess(const ProcessRequest& request) {
    std::array<wchar_t, CommandLineCapacity + 1> commandLine{};
    const std::wstring line = request.commandLine.toStdWString();
    std::copy_n(line.begin(), std::min(line.size(), CommandLineCapacity), commandLine.begin());

    // The child writes into pipes that only this process reads: no handle of the capture file
    // outlives the run in a console host or elsewhere, so it can be read and deleted at once.
    QFile capture(request.standardOutputFile);
    if (!request.standardOutputFile.isEmpty() && !capture.open(QIODevice::Append))
        return NotStarted(ERROR_ACCESS_DENIED);
    const Handle input(OpenNullDevice(GENERIC_READ));
    Handle outputRead;
    Handle outputWrite;
    Handle errorRead;
    Handle errorWrite;
    if (!input || !CreateChildPipe(outputRead, outputWrite) ||
        !CreateChildPipe(errorRead, errorWrite))
        return NotStarted(GetLastError());

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = request.showMode;
    startup.hStdInput = input.get();
    startup.hStdOutput = outputWrite.get();
    startup.hStdError = errorWrite.get();
    PROCESS_INFORMATION started{};
    QElapsedTimer clock;
    clock.start();
    const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr,
                                        nullptr, &startup, &started);
    // Taken at once, before any other call can overwrite it.
    const DWORD createError = created ? 0 : GetLastError();
    // The child holds its own copies of the write ends.
    outputWrite.Close();
    errorWrite.Close();
    if (!created)
        return NotStarted(createError);
    const Handle process(started.hProcess);
    const Handle thread(started.hThread);

    QByteArray kept;
    Drains drain{PipeDrain(outputRead.get(),
                           [&capture](const char* data, qsizetype size) {
                               if (capture.isOpen())
                                   capture.write(data, size);
                           }),
                 PipeDrain(errorRead.get(), [&kept](const char* data, qsizetype size) {
                     KeepStandardError(kept, data, size);
                 })};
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
    capture.close();
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    ProcessRun run;
    run.ending = stopped                    ? ProcessRun::Ending::TimedOut
                 : EndedByException(status) ? ProcessRun::Ending::Crashed
                                            : ProcessRun::Ending::Exited;
    run.exitCode = stopped ? 0 : int(status);
    run.duration = std::chrono::milliseconds(clock.elapsed());
    run.standardError = kept;
    return run;
}
