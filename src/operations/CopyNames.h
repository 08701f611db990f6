#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Names that differ only in case are one file where the tool runs.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// Whether the file is named like a copy of the module: the module's name followed by "." or "-",
// whatever the tool calls the copy or into how many parts it splits it.
bool IsCopyName(const QString& fileName, const QString& moduleName);

// The tool and the program's own working files: never a module's copy, whatever their names.
bool IsProgramFile(const QString& fileName);

// The names an earlier copy waits under. Both have a blank after their first word, which no
// module's copy has (module names hold no blanks), and each is the first one free in the working
// folder: "Blumdrift set aside N FILE" while a save runs, "Earlier copy N of FILE" for good once a
// save has written FILE anew.
QString SetAsideName(const QString& fileName);
QString EarlierCopyName(const QString& fileName);

// For a set-aside name, the number it waits under and the name it had; nothing for other names.
struct SetAsideFile {
    int number = 0;
    QString fileName;
};
std::optional<SetAsideFile> ParseSetAsideName(const QString& name);
