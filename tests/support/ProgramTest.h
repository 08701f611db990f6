#pragma once

#include "support/ProgramFixture.h"

#include <QObject>
#include <chrono>
#include <optional>

// The base of a suite whose every test begins with a fresh working folder and the program
// started in it, past its device query and shown. A suite that starts the program itself, or
// starts another form class, says so in StartProgram.
class ProgramTest : public QObject {
    Q_OBJECT
protected Q_SLOTS:
    void init();
    void cleanup();

protected:
    virtual void StartProgram();
    // Starts a fresh program in place of this test's, with this password and wait limit.
    ProgramFixture& Restart(const QString& password,
                            std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit);

    std::optional<ProgramFixture> m_program;
};
