#include "BenchFolder.h"

#include "ModuleCapture.h"
#include "support/InstalledProgram.h"
#include "support/SimWorkingFolder.h"

BenchFolder::BenchFolder(const SimWorkingFolder& folder) : m_folder(folder) {
    InstallProgram(QStringLiteral(BENCH_TOOL_PATH),
                   m_folder.FilePath(QStringLiteral("JavaLoader.exe")));
}

void BenchFolder::UseCapture(int modules) {
    if (modules == m_modules)
        return;
    m_folder.WriteFile(CaptureFileName, ModuleCapture(modules));
    m_modules = modules;
}

QString BenchFolder::FilePath(const QString& name) const {
    return m_folder.FilePath(name);
}
