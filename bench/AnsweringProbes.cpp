/*
 * Two event filters time how the window answers, both against one shared clock. AnswerWatch's
 * precise 10 ms timer calls Tick, which closes the gap since the last tick and, if no repaint is
 * pending, stamps the request and asks the widget to update. Its filter then closes that request
 * at the widget's next Paint. PaintedAfter's filter, once armed, turns the first Paint into a
 * zero-delay timer that records the time.
 */
#include "AnsweringProbes.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int TickMilliseconds = 10;

} // namespace

AnswerWatch::AnswerWatch(const QElapsedTimer& clock, QWidget& repainted)
    : m_clock(clock), m_repainted(repainted) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &AnswerWatch::Tick);
    m_repainted.installEventFilter(this);
}

void AnswerWatch::Start() {
    // The first gap is measured from this call, not from the clock's start.
    m_lastTick = m_clock.nsecsElapsed();
    m_timer.start();
}

void AnswerWatch::Stop() {
    m_timer.stop();
    const qint64 now = m_clock.nsecsElapsed();
    EndGap(now);
    if (m_asked >= 0)
        m_longestRepaint = std::max(m_longestRepaint, now - m_asked);
    m_asked = -1;
}

void AnswerWatch::Tick() {
    const qint64 now = m_clock.nsecsElapsed();
    EndGap(now);
    ++m_ticks;
    // Only one repaint is pending at a time, so a slow paint shows as one long wait rather than
    // many overlapping ones.
    if (m_asked < 0) {
        m_asked = now;
        m_repainted.update();
    }
}

void AnswerWatch::EndGap(qint64 now) {
    if (now - m_lastTick > m_longestGap) {
        m_longestGap = now - m_lastTick;
        m_longestGapStart = m_lastTick;
    }
    m_lastTick = now;
}

bool AnswerWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_repainted && event->type() == QEvent::Paint && m_asked >= 0) {
        m_longestRepaint = std::max(m_longestRepaint, m_clock.nsecsElapsed() - m_asked);
        m_asked = -1;
        ++m_repaints;
    }
    // Returning false lets every event reach the widget unchanged.
    return false;
}

PaintedAfter::PaintedAfter(const QElapsedTimer& clock, QWidget& widget) : m_clock(clock) {
    widget.installEventFilter(this);
}

void PaintedAfter::Arm() {
    m_armed = true;
    m_painted = -1;
}

bool PaintedAfter::eventFilter(QObject*, QEvent* event) {
    if (m_armed && event->type() == QEvent::Paint) {
        m_armed = false;
        QTimer::singleShot(0, this, [this] { m_painted = m_clock.nsecsElapsed(); });
    }
    return false;
}
