#pragma once

#include "playstate.h"

#include <QString>

class QPainter;
class QRect;

namespace zelki {

// A game on the board as the window drives it, played alone or together:
// the window hands it a person's input and the timer's ticks, paints the
// cards it reads and lets it write its own line at the board's right. Each
// game tells the screen reader what its moves did.
class BoardGame {
public:
    virtual ~BoardGame() = default;

    virtual const TPlayState &play() const = 0;
    // The screen reader's line of status.
    virtual QString status() const = 0;

    // The mouse of the person at the board: a press records the card under
    // the left button, the release turns it.
    virtual void pressAt(int x, int y, bool leftHeld) = 0;
    // Whether a press and release at the point would turn a card now.
    virtual bool canTurnAt(int x, int y) const = 0;
    // True when a card turned; the window then repaints on the next tick.
    virtual bool release() = 0;
    // The keys and a screen reader: the card at `cell`, as a release would.
    virtual bool turn(TBoardPos cell) = 0;

    // One tick of the window's timer, after its repaint; true when what the
    // board shows changed.
    virtual bool tick() = 0;
    // Something is due on a coming tick: the end of a pause, a computer's card.
    virtual bool needsTicks() const = 0;

    // Writes what the game says at the right of the board; `box` is the
    // paint box's whole area.
    virtual void paintStatus(QPainter &canvas, const QRect &box) = 0;
};

} // namespace zelki
