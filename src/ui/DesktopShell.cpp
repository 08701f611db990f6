#include "ui/DesktopShell.h"

#include "bridge/ApplicationTitle.h"
#include "bridge/UserDialogs.h"

#include <QDesktopServices>
#include <QDir>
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
    const QString document = QFileInfo(parameters.isEmpty() ? file : parameters).absoluteFilePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(document)))
        m_dialogs.ShowMessage(ApplicationTitle,
                              QStringLiteral("Could not open %1 - the desktop has no program to "
                                             "open it. On Linux, xdg-utils provides one.")
                                  .arg(QDir::toNativeSeparators(document)),
                              MessageIcon::Error);
}
#endif
