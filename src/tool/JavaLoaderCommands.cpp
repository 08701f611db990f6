/*
 * Builds the command texts the device tool is given, quoting each module name, path and password,
 * and joins a prefix, the quoted password and a command into one command line.
 */
#include "tool/JavaLoaderCommands.h"

#include "process/CommandLine.h"

namespace JavaLoader {

QString SaveCommand(const QString& moduleName) {
    return QStringLiteral(" save ") + QuoteArgument(moduleName);
}

QString EraseCommand(const QString& moduleName) {
    return QStringLiteral("erase -f ") + QuoteArgument(moduleName);
}

QString LoadCommand(const QString& path) {
    return QStringLiteral("load ") + QuoteArgumentAlways(path);
}

QString FullCommandLine(const QString& prefix, const QString& password, const QString& command) {
    return prefix + QuoteArgument(password) + u' ' + command;
}

} // namespace JavaLoader
