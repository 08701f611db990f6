/*
 * Decides which files in the working folder count as a module's copy and picks the names an
 * earlier copy waits under. SetAsideName and EarlierCopyName take the first numbered name not yet
 * taken in the current directory; ParseSetAsideName reads a set-aside name back into its number
 * and former name.
 */
#include "operations/CopyNames.h"

#include "bridge/JavaLoaderCommands.h"
#include "bridge/ProgramFiles.h"
#include "operations/EverydayOperations.h"
#include "operations/ModuleListing.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const QString SetAsidePattern = QStringLiteral("Blumdrift set aside %1 %2");
const QString EarlierCopyPattern = QStringLiteral("Earlier copy %1 of %2");

QString FirstFreeName(const QString& pattern, const QString& fileName) {
    // Counts up from 1 until a name is free: with "Earlier copy 1 of game.cod" and "Earlier copy 2
    // of game.cod" taken, it gives "Earlier copy 3 of game.cod".
    for (int number = 1;; ++number) {
        QString name = pattern.arg(QString::number(number), fileName);
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace

bool IsCopyName(const QString& fileName, const QString& moduleName) {
    // The name must be longer than the module's so that a following character exists: for module
    // game, game.cod and game-1.cod qualify, while game and games.cod do not.
    if (fileName.size() <= moduleName.size() || !fileName.startsWith(moduleName, FileNameCase))
        return false;
    const QChar next = fileName[moduleName.size()];
    return next == u'.' || next == u'-';
}

bool IsProgramFile(const QString& fileName) {
    // The runner finds the tool whatever the case of its name.
    if (fileName.compare(JavaLoader::ToolFileName, Qt::CaseInsensitive) == 0)
        return true;
    static const QStringList ownFiles{DeviceInfoCaptureFile, ListingCaptureFile,         RecordFile,
                                      EventLogFile,          JavaLoader::ScreenShotFile, HelpFile,
                                      FolderLockFile};
    return std::any_of(ownFiles.begin(), ownFiles.end(), [&](const QString& ownFile) {
        return fileName.compare(ownFile, FileNameCase) == 0;
    });
}

QString SetAsideName(const QString& fileName) {
    return FirstFreeName(SetAsidePattern, fileName);
}

QString EarlierCopyName(const QString& fileName) {
    return FirstFreeName(EarlierCopyPattern, fileName);
}

std::optional<SetAsideFile> ParseSetAsideName(const QString& name) {
    // The number is 1 to 9 digits without a leading zero, so toInt cannot overflow.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        SetAsidePattern.arg(QStringLiteral("([1-9][0-9]{0,8})"), QStringLiteral("(.+)"))));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return SetAsideFile{match.captured(1).toInt(), match.captured(2)};
}
