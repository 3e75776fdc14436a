#pragma once

#include "computerplayer.h"

#include <cstdint>

namespace zelki {

// A computer's cards come ticksPerComputerCard ticks of the window's timer
// apart, so that a person can follow them. The pacer counts only the ticks
// of a computer's wait: the window's timer runs then, and stops once it is
// a person's turn, as it stops at the end of a pause.
class ComputerPacer {
public:
    // A card was turned, or a pause ended: the wait starts anew.
    void restart() { m_ticks = 0; }
    // One tick of a computer's wait; true on the tick its card is due.
    bool tick()
    {
        if (++m_ticks < ticksPerComputerCard)
            return false;
        m_ticks = 0;
        return true;
    }

private:
    uint32_t m_ticks = 0;
};

} // namespace zelki
