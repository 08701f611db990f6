#pragma once

#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "support/SimWorkingFolder.h"
#include "ui/Unit1.h"
#include "ui/UnitAbout.h"
#include "workfolder/FolderGate.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <chrono>
#include <memory>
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

// A fresh working folder with the simulated tool, recorded dialogs and desktop, and the main
// window with its About window. The window is created by Start, so that a test can prepare the
// folder first; a test that watches more of the window starts a form class derived from
// RecordingForm.
class ProgramFixture {
public:
    ProgramFixture() { folder.InstallTool(); }

    // Creates the window with the password prompt answered (cancelled for none) and lets it be
    // shown and activated, which runs the device query.
    template <typename Form = RecordingForm>
    Form& Start(std::optional<QString> password = QString(),
                std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit) {
        dialogs.QueueText(std::move(password));
        auto created = std::make_unique<Form>(dialogs, shell, gate, toolWaitLimit);
        Form& started = *created;
        form = std::move(created);
        form->FormAbout = [this]() -> TFormAbout& { return about; };
        form->show();
        QCoreApplication::processEvents();
        return started;
    }

    // Starts the program against a device with this password, past its device query, and
    // forgets the dialogs shown until then.
    template <typename Form = RecordingForm>
    Form& StartPastQuery(const QString& password = QString(),
                         std::chrono::milliseconds toolWaitLimit = ToolRunner::DefaultWaitLimit) {
        if (!password.isEmpty())
            folder.WriteState({{"password", password}});
        Form& started = Start<Form>(password, toolWaitLimit);
        ForgetTheStart();
        return started;
    }

    // The argument lists the tool received after the start-up query.
    QList<QStringList> ReceivedSinceStart() const;
    QStringList GridRow(int row) const;

    SimWorkingFolder folder;
    FolderGate gate{folder.Path()};
    RecordingDialogs dialogs;
    RecordingShell shell;
    TFormAbout about;
    std::unique_ptr<RecordingForm> form;

private:
    void ForgetTheStart();
};
