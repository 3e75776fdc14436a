#pragma once

#include "rules.h"

namespace zelki {

// What the board's screen-reader side may read of the window: the game as
// the player sees it and the card that the keys have reached. Read only, so
// that nothing said to a screen reader can change the game.
class BoardView {
public:
    virtual const TGameState &game() const = 0;
    // The card under the keys' frame while the frame shows; no cell before a
    // key was used on the board or while the board lacks the focus.
    virtual TBoardPos focusedCell() const = 0;

protected:
    ~BoardView() = default;
};

} // namespace zelki
