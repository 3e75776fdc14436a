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
};

// A reveal pause lasts this many timer ticks (22 x 45 ms, about a second).
inline constexpr uint32_t PAUSE_TICKS = 22;
inline constexpr int32_t START_CHANCES = 7;

void NewGame(TGameState &State, const RandomInt &random);
void PressAt(TGameState &State, int32_t x, int32_t y, bool leftHeld);
void ReleaseTurn(TGameState &State);
void PauseTick(TGameState &State);
bool CanTurnAt(const TGameState &State, int32_t x, int32_t y);
