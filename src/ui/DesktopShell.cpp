#include "ui/DesktopShell.h"

#include "base/ApplicationTitle.h"
#include "base/UserDialogs.h"

#include <QDir>
#include <utility>

#ifdef Q_OS_WIN
#include "base/AppError.h"

#include <QWidget>

#include <qt_windows.h>
#include <shellapi.h>
#else
#include "base/ProgramFiles.h"
#include "help/HelpFolder.h"
#include "ui/HelpWindow.h"

#include <QProcess>
#include <algorithm>
#endif

namespace {

void ReportNotOpened(UserDialogs& dialogs, const QString& document, const QString& reason) {
    dialogs.ShowMessage(
        ApplicationTitle,
        QStringLiteral("Could not open %1 - %2.").arg(QDir::toNativeSeparators(document), reason),
        MessageIcon::Error, MessageOwner::None);
}

} // namespace

DesktopShell::DesktopShell(UserDialogs& dialogs, QString folder)
    : m_dialogs(dialogs), m_folder(std::move(folder)) {}

// The file the user is to see: the parameter, where a program is named to open it.
QString DesktopShell::DocumentPath(const QString& file, const QString& parameters) const {
    return QDir(m_folder).absoluteFilePath(parameters.isEmpty() ? file : parameters);
}

#ifdef Q_OS_WIN
namespace {

// ShellExecuteW's failures as the system errors that say the same: its own values from 26 up
// mean something else as system errors, and 0 is its word for running out of memory.
int SystemErrorOf(INT_PTR result) {
    switch (result) {
    case 0:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_ASSOCINCOMPLETE:
    case SE_ERR_NOASSOC:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    default: // a file or folder not found, access denied, out of memory, not a program
        return int(result);
    }
}

} // namespace

void DesktopShell::Launch(const QString& file, const QString& parameters) {
    // A document opened by itself is named in full; a program started for one finds it in the
    // folder it starts in.
    const std::wstring fileText =
        (parameters.isEmpty() ? QDir::toNativeSeparators(DocumentPath(file, parameters)) : file)
            .toStdWString();
    const std::wstring parameterText = parameters.toStdWString();
    const std::wstring folderText = QDir::toNativeSeparators(m_folder).toStdWString();
    const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        m_owner ? reinterpret_cast<HWND>(m_owner->winId()) : nullptr, nullptr, fileText.c_str(),
        parameters.isEmpty() ? nullptr : parameterText.c_str(), folderText.c_str(), SW_SHOW));
    if (result > 32)
        return;
    const QString systemText = TrimmedSystemText(qt_error_string(SystemErrorOf(result)));
    // Where a program was to open the document, it is the program that failed.
    ReportNotOpened(m_dialogs, DocumentPath(file, parameters),
                    parameters.isEmpty() ? systemText
                                         : QStringLiteral("%1: %2").arg(file, systemText));
}
#else
namespace {

// xdg-open runs in the background of a shell that waits for it and ends with its status. Killing
// the shell, as its QProcess does when the program ends, then leaves xdg-open and what it
// started running. The document is the shell's first argument, never part of its script.
const QString OpenerShell = QStringLiteral("/bin/sh");
const QString OpenerScript = QStringLiteral("xdg-open \"$1\" & wait $!");
// The shell's status when it found no xdg-open.
constexpr int NotFoundStatus = 127;

// Why xdg-open did not open the document, from its status (xdg-open(1)).
QString XdgOpenFailure(int status) {
    if (status == NotFoundStatus)
        return QStringLiteral("xdg-open was not found (status %1); xdg-utils provides it")
            .arg(status);
    QString reason = QStringLiteral("xdg-open ended with status %1").arg(status);
    if (status == 2)
        reason += QStringLiteral(": the file does not exist");
    else if (status == 3)
        reason += QStringLiteral(": the desktop has no program for it");
    return reason;
}

QList<QProcess*> Openers(const QObject& parent) {
    return parent.findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
}

} // namespace

DesktopShell::~DesktopShell() {
    for (QProcess* opener : Openers(m_openers)) {
        opener->disconnect(&m_openers);
        if (opener->state() != QProcess::NotRunning) {
            opener->kill();
            opener->waitForFinished(-1);
        }
    }
}

void DesktopShell::Launch(const QString& file, const QString& parameters) {
    if (file == HelpFile && parameters.isEmpty()) {
        if (!m_help) {
            m_help = std::make_unique<HelpWindow>(
                m_dialogs, m_helpFolder.isEmpty() ? HelpPagesFolder() : m_helpFolder);
        }
        m_help->ShowContents();
        return;
    }
    const QString document = DocumentPath(file, parameters);
    auto* opener = new QProcess(&m_openers);
    opener->setProgram(OpenerShell);
    opener->setArguments({QStringLiteral("-c"), OpenerScript, QStringLiteral("sh"), document});
    // What xdg-open starts inherits these: pipes to this program would break under it when the
    // program ends.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, &m_openers,
                     [this, opener, document](int status, QProcess::ExitStatus ending) {
                         // A shell killed from outside says nothing of how xdg-open fared.
                         if (ending == QProcess::NormalExit && status != 0)
                             ReportNotOpened(m_dialogs, document, XdgOpenFailure(status));
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, &m_openers,
                     [this, opener, document](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         ReportNotOpened(m_dialogs, document,
                                         QStringLiteral("%1 could not be started: %2")
                                             .arg(OpenerShell, opener->errorString()));
                         opener->deleteLater();
                     });
    opener->start();
}

bool DesktopShell::IsOpening() const {
    const QList<QProcess*> openers = Openers(m_openers);
    return std::any_of(openers.begin(), openers.end(), [](const QProcess* opener) {
        return opener->state() != QProcess::NotRunning;
    });
}
#endif
