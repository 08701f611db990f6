#pragma once

#include "process/ProcessBackEnd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How a scripted child ends by itself.
struct ScriptedEnd {
    ProcessRun::Ending ending = ProcessRun::Ending::Exited;
    int exitCode = 0;
};

// What a scripted child does. Once started it writes its output and its standard error, chunk by
// chunk, and then ends, all at the event loop's next pass: no time passes, so a wait mark comes
// only to a child that has no end of its own.
struct ChildScript {
    ChildScript& FailsToStart(int code, const QString& text) {
        failsToStart = true;
        startError = ProcessBackEnd::StartError{code, text};
        return *this;
    }
    ChildScript& Writes(const QList<QByteArray>& chunks) {
        output = chunks;
        return *this;
    }
    ChildScript& WritesError(const QList<QByteArray>& chunks) {
        error = chunks;
        return *this;
    }
    ChildScript& Ends(ProcessRun::Ending ending, int exitCode) {
        end = ScriptedEnd{ending, exitCode};
        return *this;
    }
    // A kill the system never carries out leaves the child running past the bounded wait.
    ChildScript& OutlivesKill() {
        killEnds = false;
        return *this;
    }

    // A flag beside a plain value, not an optional: GCC's sanitizer build takes a copy of an empty
    // optional holding text for a read of uninitialised memory.
    bool failsToStart = false;
    ProcessBackEnd::StartError startError;
    QList<QByteArray> output;
    QList<QByteArray> error;
    // None: it runs until killed, or until the test ends it (ScriptedChild::End).
    std::optional<ScriptedEnd> end;
    bool killEnds = true;
};

// What the test reads after the run, when the child is gone.
struct ChildRecord {
    QString commandLine;
    QString workingDirectory;
    // "start" and "kill" as they were asked of it, in order, among what the test adds.
    QStringList events;
};

// A back end that runs no process: it does what its script says, when the event loop runs or
// when the test takes a step.
class ScriptedChild : public ProcessBackEnd {
public:
    ScriptedChild(ChildScript script, ChildRecord& record);

    std::optional<StartError> Start(const QString& commandLine,
                                    const QString& workingDirectory) override;
    void Kill() override;

    // Ends the child at once, as one that ends while a question about it is open.
    void End(ScriptedEnd end);
    // Ends it at the event loop's next pass.
    void EndSoon(ScriptedEnd end);

    // How a killed child ends on Linux: by SIGKILL.
    static constexpr ScriptedEnd Killed{ProcessRun::Ending::Crashed, 9};

private:
    ChildScript m_script;
    ChildRecord& m_record;
    bool m_ended = false;
};
