// Starts the program as its main does, with the password prompt answered, and ends as soon as
// the status bar shows the device's OS version. With "--listing N" it then lists the modules
// (N of them expected; 0 lists nothing) and prints its peak resident memory in kilobytes.
#include "AnsweringDialogs.h"
#include "RunUntil.h"
#include "WindowActions.h"
#include "base/ApplicationTitle.h"
#include "ui/ApplicationLook.h"
#include "ui/ProgramWindows.h"
#include "workfolder/FolderGate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// The high-water mark of this process's own memory: getrusage's ru_maxrss would carry over the
// peak of the process that started this one, which Linux keeps across exec.
QByteArray PeakResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    SetUpApplicationLook();
    const QStringList arguments = QCoreApplication::arguments();
    const bool listing = arguments.value(1) == QStringLiteral("--listing");
    const int modules = arguments.value(2).toInt();

    AnsweringDialogs dialogs;
    const FolderGate folder(QDir::currentPath());
    ProgramWindows windows(dialogs, folder);
    TForm1& form1 = windows.form1;
    form1.show();
    RunUntil([&] { return ShowsOsVersion(form1) || form1.EndRequested(); });
    if (!ShowsOsVersion(form1))
        return 1;
    if (!listing)
        return 0;
    if (modules > 0) {
        ShowModulePage(form1);
        if (ListModules(form1) != modules + 1) {
            std::fprintf(stderr, "the grid does not hold %d modules\n", modules);
            return 1;
        }
    }
    const QByteArray peak = PeakResidentKilobytes();
    std::printf("%s\n", peak.constData());
    return peak.isEmpty() ? 1 : 0;
}
