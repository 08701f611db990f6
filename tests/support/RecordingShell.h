#pragma once

#include "base/ShellLauncher.h"

#include <QList>
#include <QStringList>

// Records what would have been handed to the desktop.
class RecordingShell : public ShellLauncher {
public:
    void Launch(const QString& file, const QString& parameters) override {
        launched << QStringList{file, parameters};
    }

    QList<QStringList> launched;
};
