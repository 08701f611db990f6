// Writes pictures of the real windows, started against the simulated device, into the folder
// given as the only argument.
#include "support/RecordingDialogs.h"
#include "support/RecordingShell.h"
#include "support/SimWorkingFolder.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QTest>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        qCritical("usage: blumdrift-screenshots OUTPUT-FOLDER");
        return 2;
    }
    const QDir output(QDir(arguments[1]).absolutePath());
    QDir().mkpath(output.path());

    SimWorkingFolder folder;
    folder.installTool();
    RecordingDialogs dialogs;
    RecordingShell shell;
    TForm1 form(dialogs, shell);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::qWait(200);

    const QString picture = output.filePath(QStringLiteral("main-window.png"));
    if (!form.grab().save(picture))
        return 1;
    qInfo("%s", qPrintable(picture));
    return 0;
}
