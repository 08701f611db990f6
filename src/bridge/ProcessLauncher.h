#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <functional>

// How one run of a command line ended.
struct ProcessRun {
    enum class Ending { Exited, Crashed, TimedOut, NotStarted };

    // Only a run that ended by itself with status 0 vouches for what the tool wrote.
    bool Succeeded() const { return ending == Ending::Exited && exitCode == 0; }

    Ending ending = Ending::NotStarted;
    int exitCode = 0;
    std::chrono::milliseconds duration{0};
    // The first StandardErrorKept bytes of the child's standard error; the rest is drained.
    QByteArray standardError;
    // When the process could not be created: the platform's error number (0 when it gave none)
    // and its text.
    int systemErrorCode = 0;
    QString systemErrorText;
};

struct ProcessRequest {
    QString commandLine;
    quint16 showMode = 0;
    // Receives the child's standard output when set; otherwise the output is discarded.
    QString standardOutputFile;
    // How long to wait before asking `stopAtMark` whether to stop the child; asked again after
    // each further period. Without a question the child is stopped at the first mark.
    std::chrono::milliseconds waitLimit{0};
    std::function<bool()> stopAtMark;
};

inline constexpr qsizetype StandardErrorKept = qsizetype{64} * 1024;

// Appends what fits of a chunk of standard error within StandardErrorKept; the rest is dropped,
// so a flood cannot exhaust memory.
inline void KeepStandardError(QByteArray& kept, const char* data, qsizetype size) {
    const qsizetype room = StandardErrorKept - kept.size();
    if (room > 0)
        kept.append(data, std::min(room, size));
}

// Starts the command line as a child process, its standard input the null device, and blocks
// until it ends, or until the question at a wait mark answers that it is to be stopped, in which
// case the child is killed. No shell is involved; events are processed only while the question
// is open.
ProcessRun RunProcess(const ProcessRequest& request);
