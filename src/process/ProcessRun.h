#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// How one run of a command line ended.
struct ProcessRun {
    // Stopped: killed by this program, at a wait mark or because what it wrote could no longer
    // be kept (outputError says why).
    enum class Ending { Exited, Crashed, Stopped, NotStarted };

    // Only a run that ended by itself with status 0 vouches for what the tool wrote.
    bool Succeeded() const {
        return ending == Ending::Exited && exitCode == 0 && outputError.isEmpty();
    }

    Ending ending = Ending::NotStarted;
    int exitCode = 0;
    std::chrono::milliseconds duration{0};
    // The first StandardErrorKept bytes of the child's standard error; the rest is drained.
    QByteArray standardError;
    // When the process could not be created: the platform's error number (0 when it gave none)
    // and its text.
    int systemErrorCode = 0;
    QString systemErrorText;
    // When what the child wrote to standard output could not all be written where it was to go
    // (a full disk): the system's text, which the runner of a capture makes a sentence naming the
    // file. The output is then cut and must not be used, and the child was stopped at once.
    QString outputError;
    // A stopped run whose child had not ended KilledChildWaitLimit after it was killed: the system
    // ends it in its own time (one blocked in a driver or on a network share can take long), and
    // until then it may still write into the working folder.
    bool stillRunning = false;
};

// How long a killed child is waited for. Killing only asks the system to end it.
inline constexpr std::chrono::milliseconds KilledChildWaitLimit = std::chrono::seconds(3);

class EndNotifier;
class ProcessBackEnd;
class QIODevice;

struct ProcessRequest {
    QString commandLine;
    // How long to wait before asking `stopAtMark` whether to stop the child; asked again after
    // each further period. Without a limit there is no mark: the child is waited for until it
    // ends. Without a question the child is stopped at the first mark. The question is handed the
    // child, which announces its end, so that it can close itself then.
    std::optional<std::chrono::milliseconds> waitLimit;
    std::function<bool(const EndNotifier& child)> stopAtMark;
    // The folder the child starts in; empty for this program's own current directory.
    QString workingDirectory;
};

inline constexpr qsizetype StandardErrorKept = qsizetype{64} * 1024;

// What carries a run out beyond its request: the back end made for the run's child (without one,
// the platform's own, MakePlatformChild), how long a killed child is waited for, and how long each
// wait mark of the request really takes to come (without a length, the request's own limit). The
// program keeps to the defaults; its tests script the child, wait less, and let a mark of minutes
// come at once.
struct ProcessRunSetup {
    std::function<std::unique_ptr<ProcessBackEnd>()> makeBackEnd;
    std::chrono::milliseconds killedChildWaitLimit = KilledChildWaitLimit;
    std::optional<std::chrono::milliseconds> markLength;
};

// Starts the command line as a child process, its standard input the null device, and returns
// once it has ended, or once the question at a wait mark has answered that it is to be stopped,
// in which case the child is killed and waited for the setup's killedChildWaitLimit at most. No
// shell is involved. What the child writes to standard output goes to `output` when given and is
// dropped otherwise; once a write there fails, the child is stopped in the same way, the rest of
// what it writes is dropped and the run says why.
//
// The caller's thread keeps running its event loop meanwhile, so that its windows paint and
// answer the system: the caller keeps input away from whatever must not be used during the run.
ProcessRun RunProcess(const ProcessRequest& request, QIODevice* output,
                      const ProcessRunSetup& setup = {});
