// Writes pictures of the real windows, started against the simulated device, into the folder
// given as the only argument: the main window with each page in front, and the About window.
#include "support/ProgramFixture.h"
#include "ui/UnitAbout.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

bool Save(QWidget& window, const QDir& output, const QString& name) {
    QTest::qWait(100);
    const QString picture = output.filePath(name);
    if (!window.grab().save(picture))
        return false;
    qInfo("%s", qPrintable(picture));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        qCritical("usage: blumdrift-screenshots OUTPUT-FOLDER");
        return 2;
    }
    const QDir output(QDir(arguments[1]).absolutePath());
    QDir().mkpath(output.path());

    ProgramFixture program;
    RecordingForm& form = program.StartPastQuery();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    bool saved = Save(form, output, QStringLiteral("main-window.png"));
    form.PageControl->setCurrentIndex(1);
    form.btRetrieveFiles->click();
    saved = saved && Save(form, output, QStringLiteral("file-manipulation.png"));
    form.PageControl->setCurrentIndex(2);
    saved = saved && Save(form, output, QStringLiteral("clearing-settings.png"));

    TFormAbout about;
    about.ShowAndRaise();
    saved = saved && QTest::qWaitForWindowExposed(&about) &&
            Save(about, output, QStringLiteral("about.png"));
    return saved ? 0 : 1;
}
