/*
 * Chooses how a file's path is written on the device tool's command line so that it survives the
 * system code page, or says why no form can. On Windows the path is kept when a round trip through
 * the local 8-bit encoding gives it back whole; otherwise its short form, checked the same way,
 * goes in its place. A test can stand in for the system's short-path answer through a function
 * pointer. Elsewhere the path goes unchanged.
 */
#include "tool/ToolPath.h"

#ifdef Q_OS_WIN

#include "base/AppError.h"
#include "base/ProgramFiles.h"
#include "base/WindowsErrorText.h"
#include "tool/JavaLoaderCommands.h"

#include <QDir>
#include <qt_windows.h>
#include <string>

namespace {

// While set, the system is never asked for short forms; a null pointer asks it.
ShortPathAnswer testAnswer = nullptr;

// Best-fit mapping gives some characters a look-alike ("ł" goes as "l"), which names another file
// just as "?" does: the text must come back whole.
bool CodePageHolds(const QString& text) {
    return QString::fromLocal8Bit(text.toLocal8Bit()) == text;
}

std::optional<QString> SystemShortPath(const QString& path, QString& reason) {
    if (testAnswer)
        return testAnswer(path);
    const std::wstring wide = path.toStdWString();
    // A short form may be longer than the path ("a b" goes as "AB~1"): the system says how long.
    std::wstring shortPath(GetShortPathNameW(wide.c_str(), nullptr, 0), L'\0');
    const DWORD length = shortPath.empty() ? 0
                                           : GetShortPathNameW(wide.c_str(), shortPath.data(),
                                                               DWORD(shortPath.size()));
    // A length not below the buffer means the path grew between calls; zero is a failure.
    if (length == 0 || length >= shortPath.size()) {
        reason = TrimmedSystemText(WindowsErrorText(GetLastError()));
        return std::nullopt;
    }
    shortPath.resize(length);
    return QString::fromStdWString(shortPath);
}

QString Refusal(const QString& path, const QString& why, const QString& notDone) {
    return QStringLiteral("%1 cannot be handed to %2, which reads its command line in the "
                          "system's code page: the code page cannot hold the path, and %3. %4")
        .arg(path, ToolFileName, why, notDone);
}

} // namespace

void AnswerShortPaths(ShortPathAnswer answer) {
    testAnswer = answer;
}

ToolPath PathForTool(const QString& path, const QString& notDone) {
    const QString native = QDir::toNativeSeparators(path);
    // The caller gets the path with its own separators; only the check uses native ones.
    if (CodePageHolds(native))
        return {path, {}};
    QString reason;
    const std::optional<QString> shortPath = SystemShortPath(native, reason);
    if (!shortPath)
        return {std::nullopt,
                Refusal(native, QStringLiteral("its short form could not be read: %1").arg(reason),
                        notDone)};
    // The system answers the path itself where the volume keeps no short names, so this check
    // fails there too.
    if (!CodePageHolds(*shortPath))
        return {
            std::nullopt,
            Refusal(native, QStringLiteral("its disk keeps no short (8.3) name for it"), notDone)};
    return {*shortPath, {}};
}

#else

ToolPath PathForTool(const QString& path, const QString& notDone) {
    Q_UNUSED(notDone);
    return {path, {}};
}

#endif
