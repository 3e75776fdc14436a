#pragma once

#include "together.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace zelki {

// The right of the board during a game together, where the game alone
// writes its chances: a block per player with the name and the pairs found,
// the block of the player whose turn it is lit up, and beneath them in words
// whose turn it is or, once the game is over, who won, whose blocks are then
// lit up. White on the board's colour, in the chances' font, as the game
// alone writes.
class ScoreBoard {
public:
    ScoreBoard();

    // `box` is the paint box's whole area.
    void paint(QPainter &canvas, const QRect &box, const TTogetherState &state);

    // Where player `player`'s block lies (0 <= player < maxPlayers).
    static QRect blockOf(const QRect &box, int player);
    // Where the words beneath the blocks of `playerCount` players lie.
    static QRect wordsOf(const QRect &box, int playerCount);

private:
    QFont m_nameFont;
    QFont m_scoreFont;
    QFont m_wordsFont;
};

} // namespace zelki
