#pragma once

#include "support/ProgramFixture.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

// The main window that records the status texts and progress positions it shows.
class RecordingForm : public TForm1 {
public:
    using TForm1::TForm1;

    void UpdatePanel(TStatusKind kind, bool flag) override;
    void SetProgressPosition(int position) override;

    QStringList statusTexts;
    QList<int> progress;
};

// The program started against the simulated device in a fresh working folder, past its device
// query, with the dialogs, the desktop and the status texts recorded from then on.
class StartedProgram : public ProgramFixture<RecordingForm> {
public:
    explicit StartedProgram(const QString& password = QString(),
                            std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit);

    // The argument lists the tool received after the start-up query.
    QList<QStringList> ReceivedSinceStart() const;
    QStringList GridRow(int row) const;
    // Makes the tool impossible to find, as if it had been deleted.
    void RemoveTool() const;
};

// The base of a suite whose every test starts with a freshly started program.
class StartedProgramTest : public QObject {
    Q_OBJECT
protected Q_SLOTS:
    void init() { m_program.emplace(); }
    void cleanup() { m_program.reset(); }

protected:
    std::optional<StartedProgram> m_program;
};
