#pragma once

#include <QString>
#include <optional>

// A file's path as the device tool is given it. The tool reads its command line in the system's
// ANSI code page, where a path that the code page cannot hold arrives with "?" in place of what
// it lacks: such a path goes as its 8.3 short form, which the code page holds.
struct ToolPath {
    // What the tool is given; nothing when there is no form of the path it can read.
    std::optional<QString> path;
    // Why there is none: names the file, gives the reason and ends with `notDone`.
    QString refusal;
};

// On Windows the path itself where the code page holds it, else its short form where the file's
// volume keeps one; elsewhere the path as it is.
ToolPath PathForTool(const QString& path, const QString& notDone);

#ifdef Q_OS_WIN
// What the system answers for a path's short form in place of GetShortPathNameW, which answers
// the path itself where the volume keeps no short names, and nothing when it cannot say. For
// tests, on a system that gives every file a short name; off unless a test sets it.
using ShortPathAnswer = std::optional<QString> (*)(const QString& path);
void AnswerShortPaths(ShortPathAnswer answer);
#endif
