#pragma once

#include <QElapsedTimer>
#include <functional>

// Called now and then during a long parse, sort or write, so that the window can answer
// meanwhile.
using LetOthersRun = std::function<void()>;

// Lets others run every so often during a long loop on the GUI thread: Step() is cheap, and
// calls the function once a slice of time has passed since it last did. One pacer goes through
// every step of a long job (the parse, the sort, the write), so that no slice starts afresh
// between them.
class Pacer {
public:
    // A pacer that lets nothing run, for work done away from a window.
    Pacer() = default;
    explicit Pacer(LetOthersRun letOthersRun) : m_letOthersRun(std::move(letOthersRun)) {
        m_clock.start();
    }

    void Step() {
        if (!m_letOthersRun || ++m_steps % StepsBetweenLooks != 0)
            return;
        Pause();
    }
    // Lets others run when the slice is over, whatever the count.
    void Pause() {
        if (m_letOthersRun && m_clock.elapsed() >= SliceMilliseconds)
            LetOthersRunNow();
    }
    // Before a step that cannot be cut short (a flush), so that it starts a slice of its own.
    void LetOthersRunNow() {
        if (!m_letOthersRun)
            return;
        m_letOthersRun();
        m_clock.restart();
    }

private:
    static constexpr unsigned StepsBetweenLooks = 1024;
    static constexpr qint64 SliceMilliseconds = 40;

    LetOthersRun m_letOthersRun;
    QElapsedTimer m_clock;
    unsigned m_steps = 0;
};
