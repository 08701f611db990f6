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

// Says in a box that the device tool is missing.
void ReportMissingTool(UserDialogs& dialogs);

// The only way the program starts the device tool, in the working folder. Every run returns once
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

    ToolRunner(UserDialogs& dialogs, const FolderGate& folder,
               std::chrono::milliseconds waitLimit = DefaultWaitLimit);

    // The password every run uses and the command line last asked of the tool.
    ToolSession& Session() { return m_session; }
    const ToolSession& Session() const { return m_session; }

    // Whether the device tool lies in the working folder, its name in any case (a folder of its
    // name does not count). Only "no such file" means that it is missing.
    bool ToolIsPresent(const QString& notDone) const;

    // Runs the tool prefix, the session's password and the command, recording the full command
    // line in the session; when the tool is missing it says so and returns no run. A tool that
    // cannot be started gives a run that ended NotStarted.
    std::optional<ProcessRun> RunJavaLoader(const QString& command, const QString& notDone);

    // What every operation does with its command: records it in the session and hands it to
    // RunJavaLoader.
    std::optional<ProcessRun> RunCommand(const QString& command, const QString& notDone);

    // Runs the prefix, the session's password and the command, recording the full command line
    // in the session, with the tool's standard output in the capture file: a new file made
    // through the folder's gate and closed on return. A tool that cannot be started leaves it
    // empty and gives a run that ended NotStarted; a capture that cannot be written whole ends
    // the tool at once, is removed, and the run says why (outputError).
    ProcessRun RunJavaLoaderCaptured(const QString& prefix, const QString& command,
                                     const QString& captureFile, const QString& notDone);

private:
    // Where the tool lies; raises the error for a working folder that cannot be reached.
    QString FindTool(const QString& notDone) const;
    void CheckLength(const QString& commandLine, const QString& notDone) const;
    ProcessRun Run(const QString& commandLine, QIODevice* output);

    UserDialogs& m_dialogs;
    const FolderGate& m_folder;
    std::chrono::milliseconds m_waitLimit;
    ToolSession m_session;
};
