/*
 * Paints a card's word on a translucent strip near the card's foot. The letter size is settled
 * first, then the text is cut if needed, and the strip's height follows from the chosen font.
 */
#include "wordband.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace zelki {

namespace {

constexpr int largestPixels = 16;
constexpr int smallestPixels = 10;
constexpr int sideMargin = 4;
constexpr int bandPadding = 3;
constexpr QColor band(255, 255, 255, 225);
constexpr QColor ink(24, 24, 32);

} // namespace

void paintCardWord(QPainter &canvas, const QRect &card, const QString &word)
{
    if (word.isEmpty())
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    const int room = card.width() - 2 * sideMargin;
    int pixels = largestPixels;
    // The smallest size is never measured: if 11 is still too wide the loop ends at 10, and
    // elidedText cuts whatever overflows.
    for (; pixels > smallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font, canvas.device()).horizontalAdvance(word) <= room)
            break;
    }
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font, canvas.device());
    const QString shown = metrics.elidedText(word, Qt::ElideRight, room);
    const int height = metrics.height() + 2 * bandPadding;
    // With a height of 25 and a card whose bottom() is 199, the strip covers rows 172 to 196,
    // leaving three rows of picture below.
    const QRect strip(card.left(), card.bottom() + 1 - height - bandPadding, card.width(), height);

    canvas.save();
    canvas.fillRect(strip, band);
    canvas.setFont(font);
    canvas.setPen(ink);
    canvas.drawText(strip, Qt::AlignCenter, shown);
    canvas.restore();
}

} // namespace zelki
