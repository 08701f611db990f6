/*
 * Logs each tool run at info level under the blumdrift.tool category, which shows warnings only
 * unless enabled. The password is masked in both the command line and standard error.
 */
#include "bridge/ToolLog.h"

#include "bridge/CommandLine.h"

Q_LOGGING_CATEGORY(lcTool, "blumdrift.tool", QtWarningMsg)

namespace {

const QString Mask = QStringLiteral("********");

QString Masked(QString text, const QString& password) {
    // An empty password is skipped: replacing an empty string would insert the mask between every
    // character.
    if (password.isEmpty())
        return text;
    // The quoted form after -w goes first, so its quotes vanish with it; any bare occurrence is
    // masked next.
    text.replace(QStringLiteral("-w") + QuoteArgument(password), QStringLiteral("-w") + Mask);
    return text.replace(password, Mask);
}

QString Ending(const ProcessRun& run) {
    switch (run.ending) {
    case ProcessRun::Ending::Exited:
        return QStringLiteral("exited with status %1").arg(run.exitCode);
    case ProcessRun::Ending::Crashed:
        return QStringLiteral("crashed");
    case ProcessRun::Ending::TimedOut:
        return QStringLiteral("did not finish in time and was stopped");
    case ProcessRun::Ending::NotStarted:
        break;
    }
    return QStringLiteral("could not be started (error %1: %2)")
        .arg(run.systemErrorCode)
        .arg(run.systemErrorText);
}

} // namespace

void LogToolRun(const QString& commandLine, const QString& password, const ProcessRun& run) {
    // Returns early so that disabled logging skips the masking work.
    if (!lcTool().isInfoEnabled())
        return;
    qCInfo(lcTool).noquote() << Masked(commandLine, password) << "--" << Ending(run) << "after"
                             << run.duration.count() << "ms";
    if (!run.standardError.isEmpty())
        qCInfo(lcTool).noquote() << "standard error:"
                                 << Masked(QString::fromLocal8Bit(run.standardError), password);
}
