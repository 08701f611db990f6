#pragma once

#include <QString>

class SimWorkingFolder;

// The benchmarks' working folder, the program's: the stand-in tool as JavaLoader.exe and the
// capture it prints for a listing.
class BenchFolder {
public:
    explicit BenchFolder(const SimWorkingFolder& folder);

    // Makes the tool print a listing of this many modules.
    void UseCapture(int modules);

    QString FilePath(const QString& name) const;

private:
    const SimWorkingFolder& m_folder;
    int m_modules = -1;
};

inline const QString CaptureFileName = QStringLiteral("capture.txt");
