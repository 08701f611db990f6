/*
 * Records each status text and progress position the form shows, after the base class has applied
 * it. It also gives the fixture the tool's arguments after the start-up query, one grid row, and a
 * way to forget the dialogs of a successful start.
 */
#include "support/ProgramFixture.h"

#include "ui/controls/StringGrid.h"

void RecordingForm::UpdatePanel(TStatusKind kind, bool flag) {
    TForm1::UpdatePanel(kind, flag);
    // Read after the base update, so the text recorded is the one now shown.
    statusTexts << PanelText(1);
}

void RecordingForm::SetProgressPosition(int position) {
    TForm1::SetProgressPosition(position);
    progress << position;
}

QList<QStringList> ProgramFixture::ReceivedSinceStart() const {
    return folder.Received().mid(1);
}

QStringList ProgramFixture::GridRow(int row) const {
    QStringList cells;
    for (int column = 0; column < 3; ++column)
        cells << form->strgrdFileList->Cells(column, row);
    return cells;
}

void ProgramFixture::ForgetTheStart() {
    // A successful start sent exactly one query and asked for no end.
    if (form->EndRequested() || folder.Received().size() != 1)
        qFatal("ProgramFixture: the device query did not succeed");
    dialogs.shown.clear();
    dialogs.answeredTexts.clear();
    dialogs.busyChanges.clear();
}
