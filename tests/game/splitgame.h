#pragma once

// A game over pictures split down the middle, for the tests that look at how
// the board is scaled.

#include "gamewindowtest.h"
#include "zdkapi.h"

#include <QDir>
#include <QPainter>
#include <memory>

namespace splitgame {

// Left half the slot's own colour, right half white: a sharp edge in the
// middle, where scaling shows whether it smooths, and a left colour that
// tells which card is drawn where.
inline QImage splitPicture(int slot)
{
    QImage image(cardWidth, cardHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, cardWidth / 2, cardHeight, fixtures::seedColour(slot));
    return image;
}

// The window is made over such a set, and not shown.
struct SplitGame {
    QTemporaryDir dir;
    gamewindowtest::RecordingDialogs dialogs;
    std::unique_ptr<zelki::TForm1> window;

    SplitGame()
    {
        TCardImages images;
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
            images[slot].assignPixels(splitPicture(slot));
        SaveCardsSet(QDir(dir.path()).filePath(QStringLiteral("Default.zdk")), images, QStringLiteral("Moitiés"));
        window = std::make_unique<zelki::TForm1>(dialogs, 1u, dir.path() + QLatin1Char('/'));
    }
};

} // namespace splitgame
