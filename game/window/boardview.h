#pragma once

#include "cardwords.h"
#include "playstate.h"

#include <QRect>
#include <QString>

namespace zelki {

// What the board's screen-reader side may read of the window: the game on
// the board, its line of status and the card that the keys have reached.
// Read only, so that nothing said to a screen reader can change the game.
class BoardView {
public:
    // The game in play, alone or together: its cards as the player sees them.
    virtual const TPlayState &play() const = 0;
    // The words of the set in use, which name the cards that have one.
    virtual const CardWords &words() const = 0;
    // "Chances : 7" alone; whose turn it is and the scores together.
    virtual QString status() const = 0;
    // The card under the keys' frame while the frame shows; no cell before a
    // key was used on the board or while the board lacks the focus.
    virtual TBoardPos focusedCell() const = 0;
    // Where a rectangle of the board's classic layout (a card's CardRect)
    // lies on the board's widget, which full screen scales.
    virtual QRect shownRect(const QRect &layoutRect) const = 0;

protected:
    ~BoardView() = default;
};

} // namespace zelki
