#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace zelki {

// The game window's 45 ms tick. A timer that ran all the time would wake the
// program 22 times a second with nothing to do, so this one ticks only while
// the window asks for a tick (wake()), once for each call. Its ticks fall
// where those of a timer started with the window's start() would fall: the
// player sees each frame at the same moment either way.
class Ticker final : public QObject {
    Q_OBJECT

public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<int64_t()>;
    static constexpr int interval = 45;

    explicit Ticker(QObject *parent, Clock clock = {});

    // The window is shown: the ticks' phase starts now. No tick comes until
    // something is due.
    void start();
    // The window is hidden: no tick, and no wake(), until the next start().
    void stop();
    bool isStarted() const { return m_started; }

    // Something is due: a tick comes at the next point of the phase, unless
    // one is coming already.
    void wake();
    // A tick is coming.
    bool isActive() const { return m_next >= 0; }
    // When, on the clock; -1 when none is coming.
    int64_t nextTick() const { return m_next; }

    // What the timer does when the tick comes: public so that a test can
    // step a clock of its own from tick to tick.
    void fire();

signals:
    void tick();

private:
    QTimer m_timer;
    Clock m_clock;
    int64_t m_origin = 0;
    int64_t m_next = -1;
    int64_t m_last = -1;
    bool m_started = false;
};

} // namespace zelki
