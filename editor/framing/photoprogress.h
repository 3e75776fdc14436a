#pragma once

#include <functional>

// How reading a photo reports its progress (0..100, on the thread that
// reads); returning false stops the reading. Asked between rows, slices of
// data or chunks of the file, often: an answer must cost next to nothing
// when the percentage has not changed.
using PhotoProgress = std::function<bool(int percent)>;
