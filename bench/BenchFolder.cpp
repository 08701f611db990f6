/*
 * Installs the tool in the folder at construction, and rewrites the capture only when the module
 * count changes.
 */
#include "BenchFolder.h"

#include "ModuleCapture.h"
#include "support/InstalledProgram.h"

BenchFolder::BenchFolder() {
    InstallProgram(QStringLiteral(BENCH_TOOL_PATH),
                   m_folder.FilePath(QStringLiteral("JavaLoader.exe")));
}

void BenchFolder::UseCapture(int modules) {
    if (modules == m_modules)
        return;
    // The count starts at -1, so the first call always writes.
    m_folder.WriteFile(CaptureFileName, ModuleCapture(modules));
    m_modules = modules;
}
