/*
 * Recognises and builds the names of files the program itself owns or makes in the working folder.
 * It checks plain names, copies of a module and the program's own files, and builds set-aside,
 * earlier-copy and incomplete-copy names. The pattern strings used to build these names are also
 * parsed back, so a set-aside name gives its number and original name.
 */
#include "copies/CopyNames.h"

#include "base/ProgramFiles.h"
#include "tool/JavaLoaderCommands.h"
#include "workfolder/FolderGate.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const QString SetAsidePattern = QStringLiteral("Blumdrift set aside %1 %2");
const QString EarlierCopyPattern = QStringLiteral("Earlier copy %1 of %2");
const QString IncompleteCopyPattern = QStringLiteral("Incomplete copy %1 of %2");

} // namespace

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    // A path separator, drive colon or control character would make the name reach outside the
    // working folder.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
    });
}

bool IsCopyName(const QString& fileName, const QString& moduleName, Qt::CaseSensitivity nameCase) {
    if (fileName.size() <= moduleName.size() || !fileName.startsWith(moduleName, nameCase))
        return false;
    // For module "App", "App.cod" and "App-1.cod" count as copies, while "Apple" and "App" itself
    // do not.
    const QChar next = fileName[moduleName.size()];
    return next == u'.' || next == u'-';
}

bool IsProgramFile(const QString& fileName, Qt::CaseSensitivity nameCase) {
    // The runner finds the tool whatever the case of its name.
    if (fileName.compare(ToolFileName, Qt::CaseInsensitive) == 0)
        return true;
    // These names use the folder's own case rule, unlike the tool name above.
    static const QStringList ownFiles{DeviceInfoCaptureFile, ListingCaptureFile, RecordFile,
                                      EventLogFile,          ScreenShotFile,     HelpFile,
                                      FolderLockFile};
    return std::any_of(ownFiles.begin(), ownFiles.end(), [&](const QString& ownFile) {
        return fileName.compare(ownFile, nameCase) == 0;
    });
}

// The three name builders differ only in pattern; FolderGate picks the first name not yet in use.
QString SetAsideName(const FolderGate& folder, const QString& fileName, const QString& notDone) {
    return folder.FirstFreeName(SetAsidePattern, fileName, notDone);
}

QString EarlierCopyName(const FolderGate& folder, const QString& fileName, const QString& notDone) {
    return folder.FirstFreeName(EarlierCopyPattern, fileName, notDone);
}

QString IncompleteCopyName(const FolderGate& folder, const QString& fileName,
                           const QString& notDone) {
    return folder.FirstFreeName(IncompleteCopyPattern, fileName, notDone);
}

std::optional<SetAsideFile> ParseSetAsideName(const QString& name) {
    // One to nine digits with no leading zero, so toInt cannot overflow; "Blumdrift set aside 3
    // x.cod" gives 3 and "x.cod".
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        SetAsidePattern.arg(QStringLiteral("([1-9][0-9]{0,8})"), QStringLiteral("(.+)"))));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return SetAsideFile{match.captured(1).toInt(), match.captured(2)};
}
