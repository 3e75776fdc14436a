#pragma once

#include "board.h"

#include <array>
#include <cstdint>

// The state of one game of pairs. The game window owns one for the whole run
// and changes it only through the operations below.
struct TGameState {
    TBoard Board;
    int32_t Chances = 0;
    bool GameRunning = false;
    bool GameWon = false;
    bool GameLost = false;
    bool Pausing = false;
    uint32_t PauseTicks = 0;
    TBoardPos PressedCell;
    uint8_t TurnedCount = 0;
    std::array<TBoardPos, 2> TurnedCells;
    friend bool operator==(const TGameState &, const TGameState &) = default;
};

// A reveal pause lasts this many timer ticks (22 x 45 ms, about a second).
inline constexpr uint32_t ticksPerPause = 22;
inline constexpr int32_t startChances = 7;

// What a release did. Every outcome but Nothing changed what the board shows.
enum class TTurnOutcome {
    Nothing,   // no card turned: outside play, a gap, or a card already showing
    Turned,    // the first card of a turn
    PairFound, // the second card matched; the reveal pause begins
    Missed,    // the second card did not match; the reveal pause begins
    Won,       // the last pair was found
    Lost,      // the last chance was spent
};

void NewGame(TGameState &State, const RandomInt &random);
void PressAt(TGameState &State, int32_t x, int32_t y, bool leftHeld);
TTurnOutcome ReleaseTurn(TGameState &State);
// True on the tick that ends a reveal pause and turns its cards back.
bool PauseTick(TGameState &State);
bool CanTurnAt(const TGameState &State, int32_t x, int32_t y);

// Whether `cell` shows its face rather than the back: during a game once it
// is turned or found, and always while no game runs. What is painted and
// what a screen reader is told both follow this.
bool isFaceShown(const TGameState &State, const TBoardCell &cell);
