#include "ui/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>

void DesktopShell::Launch(const QString& file, const QString& parameters) {
    const std::wstring fileText = file.toStdWString();
    const std::wstring parameterText = parameters.toStdWString();
    ShellExecuteW(m_owner ? reinterpret_cast<HWND>(m_owner->winId()) : nullptr, nullptr,
                  fileText.c_str(), parameters.isEmpty() ? nullptr : parameterText.c_str(), nullptr,
                  SW_SHOW);
}
#else
void DesktopShell::Launch(const QString& file, const QString& parameters) {
    const QString document = parameters.isEmpty() ? file : parameters;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
}
#endif
