// Loaded into a program by LD_PRELOAD: when the first window the program paints has been painted
// and put on the screen, prints the monotonic clock's time in nanoseconds and the window's title,
// then ends the program at once with status 0. The starter compares the time with its own clock
// read just before the exec, so the figure runs from exec to that paint.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (m_seen || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(object);
        if (!widget->isWindow())
            return false;
        m_seen = true;
        // The window's paint and the flush of its picture to the screen end before the event
        // loop takes the next timer.
        QTimer::singleShot(0, [title = widget->windowTitle()] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld %s\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        qPrintable(title));
            std::fflush(stdout);
            std::_Exit(EXIT_SUCCESS);
        });
        return false;
    }

private:
    bool m_seen = false;
};

void WatchFirstPaint() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
