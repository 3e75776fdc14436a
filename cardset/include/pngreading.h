#pragma once

#include "cardsetlimits.h"

#include <QtGlobal>

#include <functional>

// What decoding a PNG may cost and what of it is read; the defaults are a
// card's, as decodePicture reads it.
struct PngReading {
    int maxSide = maxPictureSide;
    qint64 maxStreamLength = maxCardsSetEntrySize;
    // Ancillary chunks are counted against maxPngAncillaryBytes and refused
    // past it; when false they are skipped unread, however many, as a
    // photo's metadata is.
    bool boundAncillary = true;
    // When above 0, the colour chunks (iCCP, sRGB, gAMA, cHRM) are read into
    // the picture's colour space, a profile that inflates past this many
    // bytes left out; otherwise they are skipped, as a card draws without.
    qint64 maxColourProfile = 0;
    // Asked between slices of the compressed data with the share decoded
    // (0..99); false stops the decoding.
    std::function<bool(int percent)> progress;
};
