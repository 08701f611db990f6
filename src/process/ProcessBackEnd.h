#pragma once

#include "process/ProcessRun.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

// What runs one child process for RunProcess, which holds the policy (waiting, asking at the
// marks, stopping, keeping what the child writes): a back end only starts the child, kills it on
// request and tells what the child writes and how it ended. Its standard input is the null
// device; what it writes arrives as the event loop runs, never from within Start or Kill.
class ProcessBackEnd : public QObject {
    Q_OBJECT
public:
    struct StartError {
        // The platform's error number (0 when it gave none) and its text.
        int code = 0;
        QString text;
    };

    using QObject::QObject;

    // Starts the command line with no shell, in the working directory (this program's current
    // directory when empty), in a console of its own that is hidden (Windows; elsewhere there is
    // none); the system's error when it cannot.
    virtual std::optional<StartError> Start(const QString& commandLine,
                                            const QString& workingDirectory) = 0;
    // Asks the system to end the child at once; Done follows once it has ended.
    virtual void Kill() = 0;

Q_SIGNALS:
    void OutputRead(const QByteArray& bytes);
    void ErrorRead(const QByteArray& bytes);
    // Once, after the child has ended and everything it wrote has been read: exited by itself
    // (with its status) or by a crash.
    void Done(ProcessRun::Ending ending, int exitCode);
};
