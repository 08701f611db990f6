/*
 * Extends the main form so each status change and progress position is recorded after the form's
 * own handling. Starts the fixture program against the simulator and checks that start-up ran
 * exactly one device query before the tests take over.
 */
#include "support/StartedProgram.h"

#include "ui/controls/StringGrid.h"

#include <QFile>

void RecordingForm::UpdatePanel(TStatusKind kind, bool flag) {
    TForm1::UpdatePanel(kind, flag);
    statusTexts << PanelText(1);
}

void RecordingForm::SetProgressPosition(int position) {
    TForm1::SetProgressPosition(position);
    progress << position;
}

StartedProgram::StartedProgram(const QString& password, std::chrono::milliseconds toolWaitLimit) {
    if (!password.isEmpty())
        folder.WriteState({{"password", password}});
    Start(password, toolWaitLimit);
    // Start-up must not have asked to end and must have left exactly one invocation in the log.
    // The recordings are then cleared so tests see only what follows.
    if (form->EndRequested() || folder.Received().size() != 1)
        qFatal("StartedProgram: the device query did not succeed");
    dialogs.shown.clear();
    dialogs.answeredTexts.clear();
    dialogs.busyChanges.clear();
}

QList<QStringList> StartedProgram::ReceivedSinceStart() const {
    return folder.Received().mid(1);
}

QStringList StartedProgram::GridRow(int row) const {
    QStringList cells;
    for (int column = 0; column < 3; ++column)
        cells << form->strgrdFileList->Cells(column, row);
    return cells;
}

void StartedProgram::RemoveTool() const {
    QFile::remove(folder.FilePath("JavaLoader.exe"));
}
