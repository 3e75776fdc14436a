#pragma once

#include <functional>

namespace deckwright {

// How a long task reports a step: `done` of `total`; false when the user
// asked to stop.
using StepReport = std::function<bool(int done, int total)>;

} // namespace deckwright
