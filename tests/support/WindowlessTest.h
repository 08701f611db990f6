#pragma once

#include "support/WindowlessProgram.h"

#include <QObject>
#include <optional>

// The base of a suite whose every test begins with a fresh working folder and the program's
// start-up and operations on the recording window, nothing run yet.
class WindowlessTest : public QObject {
    Q_OBJECT
protected Q_SLOTS:
    void init();
    void cleanup();

protected:
    std::optional<WindowlessProgram> m_program;
};
