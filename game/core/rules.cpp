#include "rules.h"

namespace {

// Presses and releases count only while a turn can be played: not before the
// first game, not while a pair is being shown, not once the game has ended.
bool acceptsInput(const TGameState &State)
{
    return State.GameRunning && !State.Pausing && !State.GameLost && !State.GameWon;
}

TTurnOutcome evaluatePair(TGameState &State)
{
    const bool matching = compareTurned(State);
    State.Chances += matching ? 1 : -1;
    State.GameLost = State.Chances == 0;
    State.GameWon = AllPairsFound(State.Board);
    if (State.GameLost || State.GameWon)
        State.GameRunning = false;
    closeTurn(State);
    if (State.GameWon)
        return TTurnOutcome::Won;
    if (State.GameLost)
        return TTurnOutcome::Lost;
    return matching ? TTurnOutcome::PairFound : TTurnOutcome::Missed;
}

} // namespace

void NewGame(TGameState &State, const RandomInt &random)
{
    startPlay(State, random);
    State.GameWon = false;
    State.GameLost = false;
    State.Chances = startChances;
}

TTurnResult TurnCard(TGameState &State, TBoardPos cell)
{
    if (!acceptsInput(State) || !turnFaceUp(State, cell))
        return {};
    if (State.TurnedCount < 2)
        return {TTurnOutcome::Turned, cell, {}};
    const TBoardPos first = State.TurnedCells[0];
    return {evaluatePair(State), cell, first};
}

void PressAt(TGameState &State, int32_t x, int32_t y, bool leftHeld)
{
    if (!acceptsInput(State))
        return;
    // Any other button only forgets the pressed card, so that its release
    // turns nothing; a card already turned in this turn stays in the turn.
    State.PressedCell = leftHeld ? CardAt(State.Board, x, y) : TBoardPos{};
}

TTurnResult ReleaseTurn(TGameState &State)
{
    return TurnCard(State, State.PressedCell);
}

bool CanTurnAt(const TGameState &State, int32_t x, int32_t y)
{
    return acceptsInput(State) && CanTurn(State, CardAt(State.Board, x, y));
}
