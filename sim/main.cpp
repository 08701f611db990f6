#include "Commands.h"
#include "DeviceState.h"
#include "Faults.h"
#include "Request.h"
#include "WorkingFolder.h"
#include "base/LocalText.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace {

// Problems of the simulator's own files, as opposed to device errors (1) and usage errors (2).
constexpr int SetupFailure = 3;

void Write(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int SetupError(const QString& message) {
    Write(stderr, "javaloader-sim: " + message.toUtf8() + '\n');
    return SetupFailure;
}

} // namespace

// The arguments as the system split the command line: on Windows from the exact wide command
// line, so that no character is lost to the code page on the way in; elsewhere each byte that is
// no UTF-8 kept, as the program keeps it.
QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(words[i]));
    LocalFree(words);
#else
    for (int i = 1; i < argc; ++i)
        arguments.append(FromLocal8BitExact(argv[i]));
#endif
    return arguments;
}

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // A console program's output is bytes: no CR is put before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const QStringList arguments = Arguments(argc, argv);
#ifdef Q_OS_WIN
    if (!WorkingFolder::AppendCommandLine(QString::fromWCharArray(GetCommandLineW())))
        return SetupError(QStringLiteral("cannot append to ") + WorkingFolder::CommandLineLogName);
#endif
    if (!WorkingFolder::AppendReceived(arguments))
        return SetupError(QStringLiteral("cannot append to ") + WorkingFolder::ReceivedLogName);
    const std::optional<Request> request = ParseRequest(arguments);
    if (!request) {
        Write(stderr, UsageText().toUtf8());
        return 2;
    }
    const bool firstUse = !WorkingFolder::HasState();
    const std::optional<QJsonObject> stored = WorkingFolder::ReadState();
    if (!stored)
        return SetupError(WorkingFolder::StateFileName + QStringLiteral(" holds no JSON object"));
    DeviceState state = StateFromJson(*stored);
    const QJsonObject loaded = StateToJson(state);
    const Faults faults = FaultsFor(state.faults, request->word);
    ActBeforeAnswering(faults);
    const Outcome outcome = RunCommand(*request, state, faults);
    const QJsonObject updated = StateToJson(state);
    if ((firstUse || updated != loaded) && !WorkingFolder::WriteState(updated))
        return SetupError(QStringLiteral("cannot write ") + WorkingFolder::StateFileName);
    Write(stdout, ShapeStdout(outcome.lines, faults));
    if (faults.standardError)
        Write(stderr, *faults.standardError);
    if (!outcome.error.isEmpty())
        Write(stderr, ToLocal8BitExact(outcome.error) + '\n');
    ActAfterAnswering(faults);
    return faults.exitStatus.value_or(outcome.status);
}
