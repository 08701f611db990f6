#pragma once

#include "process/EndNotifier.h"
#include "process/ProcessRun.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// One child process of the platform: Win32 on Windows, QProcess elsewhere. Its standard input is
// the null device; what it writes to standard output and standard error arrives through pipes as
// the event loop runs, and Ended is emitted once it has ended and both pipes are empty. The
// waiting policy is RunProcess's, written once for both platforms.
//
// The child never outlives this program, however the program ends (killed, logged out): on Linux
// the kernel kills it when this program's thread that started it ends, on Windows it runs in a
// job that the system kills when this program's handle to it closes. Otherwise a tool still
// saving could write over what a new start of the program has already put in order.
class ChildProcess : public EndNotifier {
    Q_OBJECT
public:
    struct StartError {
        // The platform's error number (0 when it gave none) and its text.
        int code = 0;
        QString text;
    };

    ChildProcess();
    // A child still running is killed and given KilledChildWaitLimit to end, or none when Kill
    // had killed it already (its caller waited then). One that has not ended by then is let go,
    // for the system to end in its own time.
    ~ChildProcess() override;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the command line with no shell; the system's error when it cannot.
    std::optional<StartError> Start(const QString& commandLine, bool hiddenConsole);
    // Asks the system to end the child at once; Ended follows once it has ended.
    void Kill();

    bool HasEnded() const;
    // How it ended, once it has: exited by itself (with its status) or by a crash.
    ProcessRun::Ending Ending() const;
    int ExitCode() const;

Q_SIGNALS:
    void OutputRead(const QByteArray& bytes);
    void ErrorRead(const QByteArray& bytes);

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;
};
