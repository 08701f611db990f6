/*
 * Parses the argument list into a Request by matching the words after "-u -w<password>" against a
 * table of command patterns; the same table produces the usage text. The first matching entry
 * wins. "wipe -a" and "wipe -f" are separate entries that share a word.
 */
#include "Request.h"

namespace {

struct Syntax {
    Command command;
    const char* word;
    const char* flag;
    const char* operand;
};

// An empty flag or operand means there is none; the operand's text appears only in the usage text.
constexpr Syntax Syntaxes[] = {
    {Command::DeviceInfo, "deviceinfo", "", ""},
    {Command::Dir, "dir", "", ""},
    {Command::SetTime, "settime", "", ""},
    {Command::Screenshot, "screenshot", "", "NAME"},
    {Command::EventLog, "eventlog", "", ""},
    {Command::ClearLog, "clearlog", "", ""},
    {Command::Load, "load", "", "PATH"},
    {Command::Save, "save", "", "NAME"},
    {Command::Erase, "erase", "-f", "NAME"},
    {Command::WipeApplications, "wipe", "-a", ""},
    {Command::WipeFiles, "wipe", "-f", ""},
    {Command::ResetToFactory, "resettofactory", "", ""},
};

// Drops the empty parts: "erase -f NAME" gives three words, "dir" gives one.
QStringList Pattern(const Syntax& syntax) {
    QStringList words{QLatin1String(syntax.word), QLatin1String(syntax.flag),
                      QLatin1String(syntax.operand)};
    words.removeAll(QString());
    return words;
}

std::optional<QString> MatchOperand(const Syntax& syntax, const QStringList& words) {
    const QStringList pattern = Pattern(syntax);
    const bool takesOperand = *syntax.operand != '\0';
    // The word count must match exactly, so extra or missing words fail the match.
    if (words.size() != pattern.size())
        return std::nullopt;
    // Every word except the operand must equal the pattern exactly, case included.
    const qsizetype fixed = pattern.size() - (takesOperand ? 1 : 0);
    if (words.first(fixed) != pattern.first(fixed))
        return std::nullopt;
    if (!takesOperand)
        return QString();
    // An empty operand argument does not count as a NAME or PATH.
    if (words.last().isEmpty())
        return std::nullopt;
    return words.last();
}

} // namespace

std::optional<Request> ParseRequest(const QStringList& arguments) {
    // A bare "-w" is accepted and gives an empty password.
    if (arguments.size() < 3 || arguments[0] != QLatin1String("-u") ||
        !arguments[1].startsWith(QLatin1String("-w")))
        return std::nullopt;
    const QStringList words = arguments.sliced(2);
    for (const Syntax& syntax : Syntaxes) {
        if (const std::optional<QString> operand = MatchOperand(syntax, words))
            return Request{arguments[1].sliced(2), syntax.command, words.first(), *operand};
    }
    return std::nullopt;
}

QString UsageText() {
    QString text = QStringLiteral("usage: JavaLoader -u -w<password> COMMAND\ncommands:\n");
    for (const Syntax& syntax : Syntaxes)
        text += QStringLiteral("  ") + Pattern(syntax).join(QLatin1Char(' ')) + QLatin1Char('\n');
    return text;
}
