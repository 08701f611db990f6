/*
 * Reads and writes the state file and appends to the two logs, all by names relative to the
 * current directory. The state goes through QSaveFile, so the file is replaced whole or not at
 * all. Each log is opened in append mode for each call and gets one line per call.
 */
#include "WorkingFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace WorkingFolder {

bool HasState() {
    return QFile::exists(StateFileName);
}

std::optional<QJsonObject> ReadState() {
    QFile file(StateFileName);
    // A missing file gives an empty object, which StateFromJson fills entirely from the default
    // device. A file that cannot be read, or holds no JSON object, gives nothing.
    if (!HasState())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

bool WriteState(const QJsonObject& state) {
    QSaveFile file(StateFileName);
    // The file is committed only after the write succeeds; otherwise the old file stays in place.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(state).toJson()) >= 0 &&
           file.commit();
}

bool AppendReceived(QStringList arguments) {
    // Masks only when something follows "-w", so a bare "-w" is logged as it is. The list is taken
    // by value, so the caller's arguments keep the password.
    if (arguments.size() > 1 && arguments[1].startsWith(QStringLiteral("-w")) &&
        arguments[1].size() > 2)
        arguments[1] = QStringLiteral("-w") + PasswordMask;
    QFile file(ReceivedLogName);
    const QByteArray line =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    return file.open(QIODevice::Append) && file.write(line) == line.size();
}

namespace {

// Where the word that starts at `from` ends, by the system's rules: blanks and tabs end it
// outside double quotes; a quote preceded by an odd number of backslashes is a literal quote.
qsizetype WordEnd(const QString& line, qsizetype from) {
    bool quoted = false;
    qsizetype backslashes = 0;
    for (qsizetype i = from; i < line.size(); ++i) {
        const QChar c = line[i];
        // In a\"b the quote follows one backslash and is literal; in a\\"b it follows two and
        // toggles quoting.
        if (c == u'"' && backslashes % 2 == 0)
            quoted = !quoted;
        else if ((c == u' ' || c == u'\t') && !quoted)
            return i;
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    return line.size();
}

qsizetype SkipBlanks(const QString& line, qsizetype from) {
    while (from < line.size() && (line[from] == u' ' || line[from] == u'\t'))
        ++from;
    return from;
}

} // namespace

bool AppendCommandLine(const QString& commandLine) {
    QString line = commandLine;
    qsizetype start = 0;
    // Skips the program name and the next word, landing at the start of the third word.
    for (int word = 0; word < 2; ++word)
        start = SkipBlanks(line, WordEnd(line, start));
    if (QStringView(line).sliced(start).startsWith(u"-w")) {
        const qsizetype end = WordEnd(line, start);
        // Replaces everything after "-w" up to the end of the word, quotes included: -w"pa ss"
        // becomes -w********.
        if (end > start + 2)
            line.replace(start + 2, end - start - 2, PasswordMask);
    }
    QFile file(CommandLineLogName);
    const QByteArray bytes = line.toUtf8() + '\n';
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace WorkingFolder
