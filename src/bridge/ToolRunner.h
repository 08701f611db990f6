#pragma once

#include "bridge/ProcessLauncher.h"

#include <QString>
#include <chrono>

class UserDialogs;

// Whether the device tool lies in the working folder (a folder of its name does not count).
bool ToolIsPresent();

// The only way the program starts the device tool. Every run blocks the calling (GUI) thread
// until the tool ends, bounded by the wait limit.
class ToolRunner {
public:
    static constexpr std::chrono::milliseconds DefaultWaitLimit = std::chrono::minutes(10);
    static constexpr qsizetype MaxCommandLineLength = 512;

    explicit ToolRunner(UserDialogs& dialogs,
                        std::chrono::milliseconds waitLimit = DefaultWaitLimit);

    // Raises the system error when the process cannot be created.
    void RunAndWait(const QString& commandLine, quint16 showMode);

    // Runs the tool prefix, the device password and the command; when the tool is missing it
    // says so and returns without a run. Takes the command by value so that a caller may pass
    // ToolCommandLine, which this call overwrites with the full command line.
    void RunJavaLoader(QString command);

    // Runs a complete command line with the tool's standard output in the capture file, which
    // is emptied first and closed on return. A tool that cannot be started leaves it empty.
    void RunJavaLoaderCaptured(const QString& commandLine, const QString& captureFile);

private:
    ProcessRun Run(const QString& commandLine, quint16 showMode, const QString& outputFile);

    UserDialogs& m_dialogs;
    std::chrono::milliseconds m_waitLimit;
};
