#pragma once

#include <QString>
#include <QStringList>

// Command lines are single strings, as the device tool's platform hands them to a new process.
// These helpers quote a value so that it reaches the tool as exactly one argument, and split a
// line back into its program word and arguments by the same rules.

// The value as it stands when it holds no blank, tab, line break or double quote (the empty
// value included); otherwise the value in double quotes with quotes and the backslashes before
// them escaped.
QString QuoteArgument(const QString& value);

// Like QuoteArgument, but always in double quotes.
QString QuoteArgumentAlways(const QString& value);

// The program word followed by the arguments. The program word ends at the first blank or tab
// unless it starts with a double quote, in which case it runs to the next one; the arguments
// follow the usual rules for backslashes and double quotes.
QStringList SplitCommandLine(const QString& commandLine);
