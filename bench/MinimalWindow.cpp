// Shows one empty window and ends as soon as it is on screen.
#include "RunUntil.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    RunUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    return 0;
}
