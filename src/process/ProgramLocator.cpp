#include "process/ProgramLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool FileIsPresent(const QString& fileName) {
    return QFileInfo(fileName).isFile();
}

QString FindFileIgnoringCase(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (FileIsPresent(dir.filePath(fileName)))
        return dir.absoluteFilePath(fileName);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    }
    return {};
}

QString LocateProgram(const QString& programWord) {
    QString word = QDir::fromNativeSeparators(programWord);
    if (word.isEmpty())
        return {};
    if (!QFileInfo(word).fileName().contains(u'.'))
        word += QStringLiteral(".exe");

    if (word.contains(u'/')) {
        const QFileInfo info(word);
        return FindFileIgnoringCase(info.path(), info.fileName());
    }
    QStringList folders{QCoreApplication::applicationDirPath(), QDir::currentPath()};
    folders += qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        QString found = FindFileIgnoringCase(folder, word);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
