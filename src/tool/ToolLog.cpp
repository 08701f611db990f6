#include "tool/ToolLog.h"

#include "process/CommandLine.h"
#include "tool/JavaLoaderCommands.h"

Q_LOGGING_CATEGORY(lcTool, "blumdrift.tool", QtWarningMsg)

namespace {

const QString Mask = QStringLiteral("********");

// Every command line is a prefix ending in "-w", the (quoted) password, then the command: the
// password is masked where it stands, so a module name or a blank equal to it stays readable.
QString MaskedCommandLine(const QString& commandLine, const QString& password) {
    if (password.isEmpty())
        return commandLine;
    const QString quoted = QuoteArgument(password);
    for (const QString& prefix : {JavaLoader::RunPrefix, JavaLoader::QueryPrefix}) {
        if (commandLine.startsWith(prefix) &&
            QStringView(commandLine).sliced(prefix.size()).startsWith(quoted))
            return prefix + Mask + commandLine.sliced(prefix.size() + quoted.size());
    }
    return commandLine;
}

// The tool may echo the password anywhere in what it says.
QString MaskedToolText(QString text, const QString& password) {
    return password.isEmpty() ? text : text.replace(password, Mask);
}

QString Ending(const ProcessRun& run) {
    switch (run.ending) {
    case ProcessRun::Ending::Exited:
        return QStringLiteral("exited with status %1").arg(run.exitCode);
    case ProcessRun::Ending::Crashed:
        return QStringLiteral("crashed");
    case ProcessRun::Ending::Stopped:
        if (!run.outputError.isEmpty())
            return QStringLiteral("was stopped, as its output could not be kept (%1)")
                .arg(run.outputError);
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
    if (!lcTool().isInfoEnabled())
        return;
    qCInfo(lcTool).noquote() << MaskedCommandLine(commandLine, password) << "--" << Ending(run)
                             << "after" << run.duration.count() << "ms";
    if (!run.standardError.isEmpty())
        qCInfo(lcTool).noquote() << "standard error:"
                                 << MaskedToolText(QString::fromLocal8Bit(run.standardError),
                                                   password);
}
