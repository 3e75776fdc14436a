#include "rules.h"

namespace {

TBoardCell &cellAt(TBoard &Board, TBoardPos pos)
{
    return Board.at(pos.Row).at(pos.Column);
}

// Presses and releases count only while a turn can be played: not before the
// first game, not while a pair is being shown, not once the game has ended.
bool acceptsInput(const TGameState &State)
{
    return State.GameRunning && !State.Pausing && !State.GameLost && !State.GameWon;
}

TTurnOutcome evaluatePair(TGameState &State)
{
    TBoardCell &first = cellAt(State.Board, State.TurnedCells[0]);
    TBoardCell &second = cellAt(State.Board, State.TurnedCells[1]);
    const bool matching = first.CardValue == second.CardValue;
    if (matching) {
        first.Found = true;
        second.Found = true;
        ++State.Chances;
    } else {
        --State.Chances;
    }
    State.GameLost = State.Chances == 0;
    State.GameWon = AllPairsFound(State.Board);
    if (State.GameLost || State.GameWon)
        State.GameRunning = false;
    State.TurnedCells = {TBoardPos{}, TBoardPos{}};
    State.TurnedCount = 0;
    State.PressedCell = {};
    // The last pair of a game is shown for a whole pause too.
    State.Pausing = true;
    if (State.GameWon)
        return TTurnOutcome::Won;
    if (State.GameLost)
        return TTurnOutcome::Lost;
    return matching ? TTurnOutcome::PairFound : TTurnOutcome::Missed;
}

} // namespace

void NewGame(TGameState &State, const RandomInt &random)
{
    ClearBoardFlags(State.Board);
    DealCards(State.Board, random);
    State.GameWon = false;
    State.GameLost = false;
    State.PressedCell = {};
    State.TurnedCount = 0;
    State.TurnedCells = {TBoardPos{}, TBoardPos{}};
    State.Pausing = false;
    // A game started during a reveal pause must not inherit its count, or
    // the first pause of the new game would end early.
    State.PauseTicks = 0;
    State.Chances = startChances;
    State.GameRunning = true;
}

void PressAt(TGameState &State, int32_t x, int32_t y, bool leftHeld)
{
    if (!acceptsInput(State))
        return;
    // Any other button only forgets the pressed card, so that its release
    // turns nothing; a card already turned in this turn stays in the turn.
    State.PressedCell = leftHeld ? CardAt(State.Board, x, y) : TBoardPos{};
}

TTurnOutcome ReleaseTurn(TGameState &State)
{
    if (!acceptsInput(State))
        return TTurnOutcome::Nothing;
    const TBoardPos pressed = State.PressedCell;
    if (!pressed.isCell() || State.TurnedCount >= 2)
        return TTurnOutcome::Nothing;
    TBoardCell &cell = cellAt(State.Board, pressed);
    if (cell.FaceUp || cell.Found)
        return TTurnOutcome::Nothing;
    cell.FaceUp = true;
    State.TurnedCells[State.TurnedCount] = pressed;
    ++State.TurnedCount;
    return State.TurnedCount == 2 ? evaluatePair(State) : TTurnOutcome::Turned;
}

bool PauseTick(TGameState &State)
{
    if (State.Pausing)
        ++State.PauseTicks;
    if (State.PauseTicks != ticksPerPause)
        return false;
    HideCards(State.Board);
    State.PauseTicks = 0;
    State.Pausing = false;
    return true;
}

bool CanTurnAt(const TGameState &State, int32_t x, int32_t y)
{
    if (!acceptsInput(State) || State.TurnedCount >= 2)
        return false;
    const TBoardPos pos = CardAt(State.Board, x, y);
    if (!pos.isCell())
        return false;
    const TBoardCell &cell = State.Board[pos.Row][pos.Column];
    return !cell.FaceUp && !cell.Found;
}

bool isFaceShown(const TGameState &State, const TBoardCell &cell)
{
    return !State.GameRunning || cell.FaceUp || cell.Found;
}
