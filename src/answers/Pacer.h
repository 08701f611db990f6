#pragma once

#include <QElapsedTimer>
#include <functional>

// Called now and then during a long parse, sort or write, so that the window can answer
// meanwhile.
using LetOthersRun = std::function<void()>;

// Lets others run every so often during a long loop on the GUI thread: Step() is cheap, and
// calls the function once a slice of time has passed since it last did.
class Pacer {
public:
    explicit Pacer(const std::function<void()>& letOthersRun) : m_letOthersRun(letOthersRun) {
        m_clock.start();
    }

    void Step() {
        if (!m_letOthersRun || ++m_steps % StepsBetweenLooks != 0)
            return;
        Pause();
    }
    // Lets others run when the slice is over, whatever the count.
    void Pause() {
        if (!m_letOthersRun || m_clock.elapsed() < SliceMilliseconds)
            return;
        m_letOthersRun();
        m_clock.restart();
    }

private:
    static constexpr unsigned StepsBetweenLooks = 1024;
    static constexpr qint64 SliceMilliseconds = 40;

    const std::function<void()>& m_letOthersRun;
    QElapsedTimer m_clock;
    unsigned m_steps = 0;
};
