#pragma once

// The sets that the crash tests save over one another: they differ in every
// slot and in the name, and their pictures are noise, so each file is about
// half a megabyte and a save takes long enough to be killed in the middle.

#include "zdkapi.h"

#include <QImage>
#include <QString>
#include <random>

namespace savesets {

inline constexpr int count = 3;

inline QString nameOf(int which)
{
    return QStringLiteral("Jeu numéro %1").arg(which);
}

inline TCardImages picturesOf(int which)
{
    std::mt19937 random(1000u + unsigned(which));
    TCardImages images;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        QImage noise(cardWidth, cardHeight, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        images[s].assignPixels(noise);
    }
    return images;
}

// Exit codes of the child's single saves.
inline constexpr int savedExit = 0;
inline constexpr int writeErrorExit = 10;
inline constexpr int otherErrorExit = 11;
inline constexpr int createErrorExit = 12;
inline constexpr int lostExit = 13;      // the old set did not survive
inline constexpr int leftoverExit = 14;  // a temporary file stayed behind
inline constexpr int cannotMountExit = 15;
inline constexpr int usageExit = 2;

} // namespace savesets
