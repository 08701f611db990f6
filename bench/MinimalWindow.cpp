// The start-up's floor: what any window of text draws. A bare main window with a menu bar, a
// label and a status bar, one text each, in the fonts the program's window uses (the window's
// own for the menu and the label, the desktop's for the status bar), built, painted once, ended.
#include "RunUntil.h"
#include "ui/Appearance.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// Seen once the window has had its first paint.
class PaintSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Blumdrift"));
    window.setFont(WindowFont());
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Set the device clock to the PC's.")));
    window.statusBar()->setFont(QApplication::font());
    window.statusBar()->showMessage(QStringLiteral("Retrieving OS Version..."));
    PaintSeen paint;
    window.installEventFilter(&paint);
    window.show();
    RunUntil([&] { return paint.seen; });
    return 0;
}
