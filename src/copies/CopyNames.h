#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class FolderGate;

// The extension of the file a module's save writes first (NAME.cod; its further parts NAME-1.cod,
// NAME-2.cod, ...).
inline const QString CopyExtension = QStringLiteral(".cod");

// Whether a module name can stand as a file name in the working folder: not empty, no folder
// separator, not "." or "..", no drive colon and no control character.
bool IsPlainFileName(const QString& name);

// Whether the file is named like a copy of the module: the module's name followed by "." or "-",
// whatever the tool calls the copy or into how many parts it splits it. Names compare as the
// working folder compares them.
bool IsCopyName(const QString& fileName, const QString& moduleName, Qt::CaseSensitivity nameCase);

// The tool and the program's own working files: never a module's copy, whatever their names.
bool IsProgramFile(const QString& fileName, Qt::CaseSensitivity nameCase);

// The names an earlier copy waits under. Each has a blank after its first word, which no module's
// copy has (module names hold no blanks), and each is the first one free in the working folder:
// "Blumdrift set aside N FILE" while a save runs, "Earlier copy N of FILE" for good once a save
// has written FILE anew. "Incomplete copy N of FILE" holds what an interrupted save left under
// FILE, which no check vouched for.
QString SetAsideName(const FolderGate& folder, const QString& fileName, const QString& notDone);
QString EarlierCopyName(const FolderGate& folder, const QString& fileName, const QString& notDone);
QString IncompleteCopyName(const FolderGate& folder, const QString& fileName,
                           const QString& notDone);

// For a set-aside name, the number it waits under and the name it had; nothing for other names.
struct SetAsideFile {
    int number = 0;
    QString fileName;
};
std::optional<SetAsideFile> ParseSetAsideName(const QString& name);
