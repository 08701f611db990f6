#include "BenchFolder.h"

#include "ModuleCapture.h"

#include <QFile>

BenchFolder::BenchFolder() {
    const QString tool = m_folder.FilePath(QStringLiteral("JavaLoader.exe"));
    if (!QFile::copy(QStringLiteral(BENCH_TOOL_PATH), tool) ||
        !QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("BenchFolder: cannot install %s as %s", BENCH_TOOL_PATH, qPrintable(tool));
}

void BenchFolder::UseCapture(int modules) {
    if (modules == m_modules)
        return;
    m_folder.WriteFile(CaptureFileName, ModuleCapture(modules));
    m_modules = modules;
}
