/*
 * A zero-interval timer checks the condition on each idle pass and ends exec once it holds.
 */
#include "RunUntil.h"

#include <QCoreApplication>
#include <QTimer>

void RunUntil(const std::function<bool()>& done) {
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            QCoreApplication::exit(0);
    });
    poll.start();
    QCoreApplication::exec();
}
