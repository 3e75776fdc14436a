#include "workaside.h"

#include <chrono>

namespace deckwright {

// Often enough for the windows to repaint smoothly while they wait.
static constexpr std::chrono::milliseconds paintInterval{15};

bool StepChannel::report(int done, int total)
{
    if (m_stopAsked)
        return false;
    if (m_lastAnswered == std::pair(done, total))
        return true;
    std::unique_lock lock(m_mutex);
    m_step = {done, total};
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_answer.has_value(); });
    const bool goOn = *m_answer;
    m_answer.reset();
    m_lastAnswered = std::pair(done, total);
    return goOn;
}

void StepChannel::finish()
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

void StepChannel::serve(Progress &progress)
{
    // A stop asked between two steps is the answer to the next one.
    bool stopped = false;
    for (;;) {
        std::optional<std::pair<int, int>> step;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, paintInterval, [this] { return m_step || m_finished; });
            if (!m_step && m_finished)
                return;
            step = std::exchange(m_step, std::nullopt);
        }
        if (step) {
            // Outside the lock: the progress box lets events through, and
            // its "Annuler" is answered here.
            const bool goOn = progress.advance(step->first, step->second) && !stopped;
            stopped = !goOn;
            const std::lock_guard lock(m_mutex);
            m_answer = goOn;
            m_changed.notify_all();
        }
        stopped = !progress.poll() || stopped;
        m_stopAsked = stopped;
    }
}

} // namespace deckwright
