#pragma once

#include <QFile>
#include <QString>

// Copies a program to the target path, in place of whatever is there, as an executable its owner
// may replace again; nothing that follows can work without it.
inline void InstallProgram(const QString& source, const QString& target) {
    QFile::remove(target);
    if (!QFile::copy(source, target) ||
        !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup))
        qFatal("cannot install %s as %s", qPrintable(source), qPrintable(target));
}
