#include "ticker.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace zelki {

namespace {

int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Ticker::Ticker(QObject *parent, Clock clock)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds))
{
    m_timer.setSingleShot(true);
    // A coarse timer may come a few milliseconds early or late and the
    // phase would wander from one wake-up to the next.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::fire);
}

void Ticker::start()
{
    m_origin = m_clock();
    m_last = -1;
    m_started = true;
}

void Ticker::stop()
{
    m_timer.stop();
    m_next = -1;
    m_started = false;
}

// The next point of the phase strictly after now: what is asked for on a
// tick comes on the following one, as it would with a timer that never
// stopped. Counted from the tick just given rather than from the clock
// alone, which may read a millisecond short of it.
void Ticker::wake()
{
    if (!m_started || isActive())
        return;
    const int64_t now = m_clock();
    const int64_t from = std::max(now, m_last);
    m_next = from + (interval - (from - m_origin) % interval);
    m_timer.start(int(m_next - now));
}

void Ticker::fire()
{
    m_timer.stop();
    m_last = std::exchange(m_next, -1);
    emit tick();
}

} // namespace zelki
