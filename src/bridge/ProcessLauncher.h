#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

// How one run of a command line ended.
struct ProcessRun {
    enum class Ending { Exited, Crashed, TimedOut, NotStarted };

    Ending ending = Ending::NotStarted;
    int exitCode = 0;
    std::chrono::milliseconds duration{0};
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
    std::chrono::milliseconds waitLimit{0};
};

// Starts the command line as a child process, its standard input the null device, and blocks
// until it ends or the wait limit passes, in which case the child is killed. No shell is
// involved and no event is processed while waiting.
ProcessRun RunProcess(const ProcessRequest& request);
