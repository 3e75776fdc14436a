#pragma once

#include "playstate.h"

#include <cstdint>

// The state of one game of pairs played alone. The game window owns one for
// the whole run and changes it only through the operations below.
struct TGameState : TPlayState {
    int32_t Chances = 0;
    bool GameWon = false;
    bool GameLost = false;
    friend bool operator==(const TGameState &, const TGameState &) = default;
};

inline constexpr int32_t startChances = 7;

// What turning a card did. Every outcome but Nothing changed what the board shows.
enum class TTurnOutcome {
    Nothing,   // no card turned: outside play, a gap, or a card already showing
    Turned,    // the first card of a turn
    PairFound, // the second card matched; the reveal pause begins
    Missed,    // the second card did not match; the reveal pause begins
    Won,       // the last pair was found
    Lost,      // the last chance was spent
};

// What turning a card did, and to which cards, so that whatever follows (the
// repaint, the screen reader, a test) never works it out again.
struct TTurnResult {
    TTurnOutcome Outcome = TTurnOutcome::Nothing;
    TBoardPos Cell;    // the card turned; (-1, -1) for Nothing
    TBoardPos Partner; // on the second card of a turn, the first: the pair's other card when they match
    friend bool operator==(const TTurnResult &, const TTurnResult &) = default;
    // A caller that needs only what happened reads the result as its outcome.
    operator TTurnOutcome() const { return Outcome; }
};

void NewGame(TGameState &State, const RandomInt &random);
// Turns the card at `cell` as the player's next card: the one way from any
// input (a release, a key, a screen reader, a test) to the rules. Any
// position is accepted; where no card would turn, nothing happens.
TTurnResult TurnCard(TGameState &State, TBoardPos cell);
void PressAt(TGameState &State, int32_t x, int32_t y, bool leftHeld);
// Turns the card under the last press, wherever the button came up.
TTurnResult ReleaseTurn(TGameState &State);
bool CanTurnAt(const TGameState &State, int32_t x, int32_t y);
