/*
 * Waits with no time limit; standard error goes to this process's own, so only standard output
 * comes back.
 */
#include "RunToEnd.h"

#include <QProcess>

std::optional<QByteArray> RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
