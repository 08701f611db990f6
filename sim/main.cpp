#include "Commands.h"
#include "DeviceState.h"
#include "Faults.h"
#include "Request.h"
#include "WorkingFolder.h"

#include <cstdio>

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

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (!WorkingFolder::AppendReceived(arguments)) {
        return SetupError(QStringLiteral("cannot append to ") + WorkingFolder::ReceivedLogName);
    }
    const std::optional<Request> request = ParseRequest(arguments);
    if (!request) {
        Write(stderr, UsageText().toUtf8());
        return 2;
    }
    const bool firstUse = !WorkingFolder::HasState();
    const std::optional<QJsonObject> stored = WorkingFolder::ReadState();
    if (!stored) {
        return SetupError(WorkingFolder::StateFileName + QStringLiteral(" holds no JSON object"));
    }
    DeviceState state = StateFromJson(*stored);
    const QJsonObject loaded = StateToJson(state);
    const Faults faults = FaultsFor(state.faults, request->word);
    ActBeforeAnswering(faults);
    const Outcome outcome = RunCommand(*request, state, faults);
    const QJsonObject updated = StateToJson(state);
    if ((firstUse || updated != loaded) && !WorkingFolder::WriteState(updated)) {
        return SetupError(QStringLiteral("cannot write ") + WorkingFolder::StateFileName);
    }
    Write(stdout, ShapeStdout(outcome.lines, faults));
    if (faults.standardError) {
        Write(stderr, *faults.standardError);
    }
    if (!outcome.error.isEmpty()) {
        Write(stderr, outcome.error.toUtf8() + '\n');
    }
    return faults.exitStatus.value_or(outcome.status);
}
