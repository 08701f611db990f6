#pragma once

#include "support/RecordingDialogs.h"

#include <QDir>
#include <QString>
#include <QStringList>

// What the program says, as the user reads it, where several suites expect the same words.

// An operation's tool run finds no tool in the working folder: the box says so, then names the
// folder on a line of its own, as the system writes paths.
inline const QString MissingToolText =
    QStringLiteral("Could not run JavaLoader.exe - File does not exist.");
inline QString MissingToolBoxText(const QString& folder) {
    return MissingToolText + u'\n' + QDir::toNativeSeparators(folder);
}
inline RecordingDialogs::Shown MissingToolMessage(const QString& folder) {
    return {QStringLiteral("message"), QStringLiteral("Error"), MissingToolBoxText(folder)};
}
// The device query at start-up finds none.
inline QString MissingToolAtStartText(const QString& folder) {
    return MissingToolText + QStringLiteral(" Program will close\n") +
           QDir::toNativeSeparators(folder);
}
// The first status panel once the simulated device's default OS version has been read.
inline const QString DefaultOsVersionPanel = QStringLiteral("OS Version: 4.5.1.18");
// A listing whose run or capture failed, before what failed.
inline const QString ListNotUpdated = QStringLiteral("The module list was not updated.");
// A removal whose copy did not reach the PC, with how the save's run failed when it did.
inline QString NotRemovedWithoutCopyText(const QString& module, const QString& failure = {}) {
    const QString notDone = module + QStringLiteral(" was not removed from the device because no "
                                                    "copy of it could be saved to the PC.");
    return failure.isEmpty() ? notDone : notDone + u' ' + failure;
}
// What the runner says of a tool stopped at the wait mark, and of one that crashed.
inline const QString StoppedText =
    QStringLiteral("JavaLoader.exe did not finish in time and was stopped.");
inline const QString CrashedText = QStringLiteral("JavaLoader.exe stopped unexpectedly.");

// The status panel's text after each change through a removal: the save, the erase and the
// listing that follows.
inline const QStringList RemovalStatusTexts{QStringLiteral("Saving File from Device to PC..."),
                                            QString(),
                                            QStringLiteral("Removing File From Device..."),
                                            QStringLiteral("Retrieving Files..."),
                                            QString(),
                                            QString()};
