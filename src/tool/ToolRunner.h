#pragma once

#include "base/AppError.h"
#include "process/ProcessRun.h"
#include "tool/ToolSession.h"

#include <QString>
#include <chrono>
#include <optional>

class FolderGate;
class QIODevice;
class UserDialogs;

// What the program says when the device tool is not in the working folder: the sentence, then
// `then` after it when given, and on a line of its own the folder where the tool is looked for.
QString ToolNotFoundText(const FolderGate& folder, const QString& then = {});

// The only way the program starts the device tool, in the working folder. A tool missing from
// the folder is said in a box, and nothing runs. Every run returns once
// the tool has ended; meanwhile the calling (GUI) thread runs its event loop, so the windows paint
// and answer the system, and the busy cursor shows. At each wait mark the user is asked whether to
// stop the tool; a stopped run returns, ended Stopped, for its operation to report like any failed
// run.
//
// Each call is handed `notDone`, the sentence that says what its operation leaves undone when the
// run is refused ("alpha was not removed from the device."): a command line that is too long, or a
// working folder that cannot be reached, raises an error ending with it.
class ToolRunner {
public:
    static constexpr std::chrono::milliseconds DefaultWaitLimit = std::chrono::minutes(10);
    static constexpr qsizetype MaxCommandLineLength = 512;

    // The setup says how each run is carried out: the program keeps to its defaults, the
    // platform's own child processes.
    ToolRunner(UserDialogs& dialogs, const FolderGate& folder,
               std::chrono::milliseconds waitLimit = DefaultWaitLimit, ProcessRunSetup setup = {});

    // The password every run uses and the command line last asked of the tool.
    ToolSession& Session() { return m_session; }
    const ToolSession& Session() const { return m_session; }

    // Whether the device tool lies in the working folder, its name in any case (a folder of its
    // name does not count). Only "no such file" means that it is missing.
    bool ToolIsPresent(const QString& notDone) const;

    // Records the command in the session, then runs the tool prefix, the session's password and
    // the command, recording the full command line in the session. When the tool is missing it
    // says so, the session keeps the command and there is no run. A tool that cannot be started
    // gives a run that ended NotStarted.
    std::optional<ProcessRun> RunCommand(const QString& command, const QString& notDone);

    // Runs the prefix, the session's password and the command, recording the full command line
    // in the session, with the tool's standard output in the capture file: a new file made
    // through the folder's gate and closed on return. When the tool is missing it says so, and
    // neither the session nor the capture is touched. A tool that cannot be started leaves the
    // capture empty and gives a run that ended NotStarted; a capture that cannot be written whole
    // ends the tool at once, is removed, and the run says why (outputError).
    std::optional<ProcessRun> RunJavaLoaderCaptured(const QString& prefix, const QString& command,
                                                    const QString& captureFile,
                                                    const QString& notDone);

private:
    // False, after saying so, when the tool is missing.
    bool ReportIfMissing(const QString& notDone);
    std::optional<ProcessRun> RunJavaLoader(const QString& command, const QString& notDone);
    // Where the tool lies; raises the error for a working folder that cannot be reached.
    QString FindTool(const QString& notDone) const;
    void CheckLength(const QString& commandLine, const QString& notDone) const;
    ProcessRun Run(const QString& commandLine, QIODevice* output);

    UserDialogs& m_dialogs;
    const FolderGate& m_folder;
    std::chrono::milliseconds m_waitLimit;
    ProcessRunSetup m_setup;
    ToolSession m_session;
};
