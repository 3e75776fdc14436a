#pragma once

#include <QString>

class QPainter;
class QRect;

namespace zelki {

// Writes `word` across the foot of the card drawn at `card`, dark letters on
// a light band, so that it reads over any picture: the largest letters that
// fit the card's width, down to a size still legible, then cut with an
// ellipsis.
void paintCardWord(QPainter &canvas, const QRect &card, const QString &word);

} // namespace zelki
