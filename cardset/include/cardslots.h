#pragma once

#include "cardsetconstants.h"
#include "pngimage.h"

#include <array>

// The ten pictures of a card set. Slot 0 is the card back; slot v (1 to 9)
// is the face of the two cards of value v.
inline constexpr int CARD_IMAGE_COUNT = 10;
using TCardImages = std::array<TPNGObject, CARD_IMAGE_COUNT>;
