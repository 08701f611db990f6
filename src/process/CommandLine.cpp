/*
 * Quotes single values and splits a command line back into words. The first word is read by
 * ReadProgramWord, where double quotes only group; each later word is read by ReadArgument, where
 * backslashes matter only before a double quote. Text from QuoteArgumentAlways is read back by
 * ReadArgument as the original value.
 */
#include "process/CommandLine.h"

namespace {

bool IsSeparator(QChar c) {
    return c == u' ' || c == u'\t';
}

bool NeedsQuotes(const QString& value) {
    for (QChar c : value) {
        if (IsSeparator(c) || c == u'\n' || c == u'\v' || c == u'"')
            return true;
    }
    return false;
}

qsizetype SkipSeparators(const QString& line, qsizetype i) {
    while (i < line.size() && IsSeparator(line[i]))
        ++i;
    return i;
}

// The program word knows no escapes: quotes only group, and are dropped.
qsizetype ReadProgramWord(const QString& line, qsizetype i, QString& word) {
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        // A quote flips grouping and is dropped, while backslashes stay as they are: "C:\a
        // b\x.exe" gives C:\a b\x.exe.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && IsSeparator(c))
            break;
        else
            word += c;
    }
    return i;
}

qsizetype ReadArgument(const QString& line, qsizetype i, QString& argument) {
    bool quoted = false;
    while (i < line.size()) {
        qsizetype backslashes = 0;
        while (i < line.size() && line[i] == u'\\') {
            ++backslashes;
            ++i;
        }
        if (i < line.size() && line[i] == u'"') {
            // Backslashes before a quote are halved. Three backslashes then a quote give one
            // backslash and a literal quote; two give one backslash, and the quote toggles
            // quoting.
            argument += QString(backslashes / 2, u'\\');
            if (backslashes % 2 == 1) {
                argument += u'"';
            } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                argument += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
            continue;
        }
        // Backslashes not followed by a quote are kept in full: a\\b stays a\\b.
        argument += QString(backslashes, u'\\');
        if (i == line.size() || (!quoted && IsSeparator(line[i])))
            break;
        argument += line[i++];
    }
    return i;
}

} // namespace

QString QuoteArgument(const QString& value) {
    return NeedsQuotes(value) ? QuoteArgumentAlways(value) : value;
}

QString QuoteArgumentAlways(const QString& value) {
    QString quoted(u'"');
    qsizetype backslashes = 0;
    for (QChar c : value) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
        // "a\\\"b".
        if (c == u'"')
            quoted += QString(2 * backslashes + 1, u'\\');
        else
            quoted += QString(backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, u'\\');
    quoted += u'"';
    return quoted;
}

QStringList SplitCommandLine(const QString& commandLine) {
    QStringList words;
    qsizetype i = SkipSeparators(commandLine, 0);
    // An empty or all-blank line gives an empty list, with no program word.
    if (i == commandLine.size())
        return words;
    QString program;
    i = ReadProgramWord(commandLine, i, program);
    words << program;
    while ((i = SkipSeparators(commandLine, i)) < commandLine.size()) {
        QString argument;
        i = ReadArgument(commandLine, i, argument);
        words << argument;
    }
    return words;
}
