/*
 * Picks the help pages' folder: "help" beside the program when its contents page is there,
 * otherwise the installed folder.
 */
#include "help/HelpFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HelpPagesFolder() {
    const QDir program(QCoreApplication::applicationDirPath());
    QString beside = program.filePath(QStringLiteral("help"));
    if (QFileInfo::exists(QDir(beside).filePath(HelpContentsPage)))
        return beside;
    return QDir::cleanPath(program.filePath(QStringLiteral(BLUMDRIFT_INSTALLED_HELP)));
}
