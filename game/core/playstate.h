#pragma once

#include "board.h"

#include <array>
#include <cstdint>

// What every game on the board shares, played alone or together: the board,
// whether a game runs, the reveal pause, and the cards of the turn in play.
// The rules of each game build on it and change it only through the steps
// below, so that a card turns, shows and hides the same way in both.
struct TPlayState {
    TBoard Board;
    bool GameRunning = false;
    bool Pausing = false;
    uint32_t PauseTicks = 0;
    TBoardPos PressedCell; // the card under the last left press, or (-1, -1)
    uint8_t TurnedCount = 0; // 0 or 1 between calls
    std::array<TBoardPos, 2> TurnedCells;
    // The values 1 to 9 whose set has a second face; element 0 stays false.
    // Each deal then draws which card of such a value shows it (DrawSides).
    std::array<bool, 10> SecondFaces{};
    friend bool operator==(const TPlayState &, const TPlayState &) = default;
};

// A reveal pause lasts this many timer ticks (22 x 45 ms, about a second).
inline constexpr uint32_t ticksPerPause = 22;

// Whether `cell` would turn now: a game runs outside a pause, the turn has
// fewer than two cards, and `cell` is a card of the board showing its back.
// Any position is accepted; one off the board never turns.
bool CanTurn(const TPlayState &State, TBoardPos cell);

// Counts a tick of the reveal pause; true on the tick that ends it and turns
// its cards back.
bool PauseTick(TPlayState &State);

// Whether `cell` shows its face rather than the back: during a game once it
// is turned or found, and always while no game runs. What is painted, what a
// screen reader is told and what a computer player sees all follow this.
bool isFaceShown(const TPlayState &State, const TBoardCell &cell);

// The steps that the rules of both games are made of; a window calls none
// of them.

// Clears the flags, deals anew (and draws the sides, for a set with second
// faces) and starts a game with no card turned and no pause. `PressedCell`
// is forgotten too.
void startPlay(TPlayState &State, const RandomInt &random);
// Turns the card at `cell` face up as the next card of the turn, when
// CanTurn allows it; false, and nothing changed, otherwise.
bool turnFaceUp(TPlayState &State, TBoardPos cell);
// After the second card: whether the turn's two cards match, and if so marks
// them found. The turn's cards stay recorded until closeTurn.
bool compareTurned(TPlayState &State);
// Ends the turn and starts the reveal pause, also after the last pair, so
// that it is shown for a whole pause too. Both cards keep showing until then.
void closeTurn(TPlayState &State);
