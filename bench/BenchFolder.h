#pragma once

#include "support/SimWorkingFolder.h"

// The benchmarks' working folder, the process's current directory while it exists: the
// stand-in tool as JavaLoader.exe and the capture it prints for a listing.
class BenchFolder {
public:
    BenchFolder();

    // Makes the tool print a listing of this many modules.
    void UseCapture(int modules);

    QString FilePath(const QString& name) const { return m_folder.FilePath(name); }

private:
    SimWorkingFolder m_folder;
    int m_modules = -1;
};

inline const QString CaptureFileName = QStringLiteral("capture.txt");
