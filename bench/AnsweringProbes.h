#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Watches how the window answers while it works: a 10 ms timer whose longest gap between ticks
// is kept, and at each tick a repaint of a small widget asked for (when none is pending), timed
// until the widget is painted. Times count from the clock's start, in nanoseconds.
class AnswerWatch : public QObject {
public:
    AnswerWatch(const QElapsedTimer& clock, QWidget& repainted);

    void Start();
    // Ends the watch: the stretch since the last tick, and a repaint still waiting, count too.
    void Stop();

    qint64 LongestTickGap() const { return m_longestGap; }
    // When the longest gap began.
    qint64 LongestTickGapStart() const { return m_longestGapStart; }
    qint64 LongestRepaintWait() const { return m_longestRepaint; }
    int Ticks() const { return m_ticks; }
    int Repaints() const { return m_repaints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void EndGap(qint64 now);

    const QElapsedTimer& m_clock;
    QWidget& m_repainted;
    QTimer m_timer;
    qint64 m_lastTick = 0;
    qint64 m_longestGap = 0;
    qint64 m_longestGapStart = 0;
    // When the pending repaint was asked for; negative when none is pending.
    qint64 m_asked = -1;
    qint64 m_longestRepaint = 0;
    int m_ticks = 0;
    int m_repaints = 0;
};

// The end of a widget's first paint after Arm(): its paint and the flush of the window's picture
// to the screen are over when the event loop next takes a timer.
class PaintedAfter : public QObject {
public:
    PaintedAfter(const QElapsedTimer& clock, QWidget& widget);

    void Arm();
    // When the paint after Arm() ended; negative until then.
    qint64 Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QElapsedTimer& m_clock;
    bool m_armed = false;
    qint64 m_painted = -1;
};
