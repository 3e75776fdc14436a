#pragma once

#include "dialogs.h"
#include "stepreport.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

namespace deckwright {

// Carries the steps of a task on a worker thread to the thread of the
// windows and the answers back, one step at a time.
class StepChannel {
public:
    // On the worker: hands the step over and waits for the answer. A step
    // already answered is answered again at once, unless the user has asked
    // to stop since: a decoder asks between rows, far more often than the
    // bar moves, and must hear a stop within a few milliseconds.
    bool report(int done, int total);
    // On the worker, last: the task is over.
    void finish();
    // On the windows' thread, until finish(): answers each step through
    // `progress` and paints the windows between steps.
    void serve(Progress &progress);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::pair<int, int>> m_step;
    std::optional<bool> m_answer;
    bool m_finished = false;
    std::atomic<bool> m_stopAsked = false;
    std::optional<std::pair<int, int>> m_lastAnswered; // the worker's own
};

// Runs `work` on a worker thread while the windows go on painting, so that
// decoding a large photo never freezes them; its steps go to `progress` on
// this thread, whose box thus appears after a blink and stops the work. The
// user's clicks and keys wait until the work is over, all but those of the
// progress box: no other command can start meanwhile. Returns what `work`
// returned and rethrows what it threw.
template <typename Work>
auto runAside(Progress &progress, Work work) -> decltype(work(StepReport()))
{
    StepChannel channel;
    auto result = std::async(std::launch::async, [&] {
        struct Finish {
            StepChannel &channel;
            ~Finish() { channel.finish(); }
        } finish{channel};
        return work(StepReport([&](int done, int total) { return channel.report(done, total); }));
    });
    channel.serve(progress);
    return result.get();
}

} // namespace deckwright
