/*
 * Fuzz target checking the quoting helpers against SplitCommandLine: the input's own arguments
 * must survive requoting, and the whole input as one value must survive QuoteArgument glued to an
 * option and QuoteArgumentAlways standing alone.
 */
#include "process/CommandLine.h"
#include "FuzzCheck.h"

namespace {

bool HoldsQuotingCharacter(const QString& value) {
    for (QChar c : value) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'"')
            return true;
    }
    return false;
}

// Any line's arguments, quoted again, split back into the same arguments.
void CheckRequoting(const QString& line) {
    QStringList words = SplitCommandLine(line);
    if (words.isEmpty())
        return;
    // The first word becomes a plain program name, so only the later words, each passed through
    // QuoteArgumentAlways, are tested.
    words[0] = QStringLiteral("tool");
    QString requoted = words[0];
    for (qsizetype i = 1; i < words.size(); ++i)
        requoted += u' ' + QuoteArgumentAlways(words[i]);
    Require(SplitCommandLine(requoted) == words);
}

void CheckRoundTrip(const QString& value) {
    const QString quoted = QuoteArgument(value);
    // QuoteArgument must quote exactly when a blank, tab, newline, vertical tab or double quote is
    // present, and otherwise return the value unchanged.
    Require(HoldsQuotingCharacter(value) ? quoted == QuoteArgumentAlways(value) : quoted == value);
    const QString line =
        QStringLiteral("tool -w") + quoted + QStringLiteral(" load ") + QuoteArgumentAlways(value);
    const QStringList expected{QStringLiteral("tool"), QStringLiteral("-w") + value,
                               QStringLiteral("load"), value};
    Require(SplitCommandLine(line) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    CheckRequoting(text);
    CheckRoundTrip(text);
    return 0;
}
