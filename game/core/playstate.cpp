/*
 * Carries a turn from deal to hidden cards by changing one TPlayState. turnFaceUp records up to
 * two cards, compareTurned marks a match, closeTurn opens the pause and PauseTick ends it.
 * compareTurned indexes the board with both recorded positions, so it has to run after the second
 * card and before closeTurn wipes them.
 */
#include "playstate.h"

namespace {

TBoardCell &cellAt(TBoard &Board, TBoardPos pos)
{
    return Board[pos.Row][pos.Column];
}

} // namespace

bool CanTurn(const TPlayState &State, TBoardPos cell)
{
    // isOnBoard has to pass before the position is used as an index below.
    if (!State.GameRunning || State.Pausing || State.TurnedCount >= 2 || !isOnBoard(cell))
        return false;
    const TBoardCell &card = State.Board[cell.Row][cell.Column];
    return !card.FaceUp && !card.Found;
}

bool PauseTick(TPlayState &State)
{
    if (State.Pausing)
        ++State.PauseTicks;
    if (State.PauseTicks != ticksPerPause)
        return false;
    // Only FaceUp is cleared; found pairs keep showing through their Found flag.
    HideCards(State.Board);
    State.PauseTicks = 0;
    State.Pausing = false;
    return true;
}

bool isFaceShown(const TPlayState &State, const TBoardCell &cell)
{
    return !State.GameRunning || cell.FaceUp || cell.Found;
}

void startPlay(TPlayState &State, const RandomInt &random)
{
    ClearBoardFlags(State.Board);
    // The deal comes before the sides, because DrawSides looks for the cards by value.
    DealCards(State.Board, random);
    DrawSides(State.Board, State.SecondFaces, random);
    State.PressedCell = {};
    State.TurnedCount = 0;
    State.TurnedCells = {TBoardPos{}, TBoardPos{}};
    State.Pausing = false;
    // A game started during a reveal pause must not inherit its count, or
    // the first pause of the new game would end early.
    State.PauseTicks = 0;
    State.GameRunning = true;
}

bool turnFaceUp(TPlayState &State, TBoardPos cell)
{
    if (!CanTurn(State, cell))
        return false;
    cellAt(State.Board, cell).FaceUp = true;
    State.TurnedCells[State.TurnedCount] = cell;
    ++State.TurnedCount;
    return true;
}

bool compareTurned(TPlayState &State)
{
    TBoardCell &first = cellAt(State.Board, State.TurnedCells[0]);
    TBoardCell &second = cellAt(State.Board, State.TurnedCells[1]);
    if (first.CardValue != second.CardValue)
        return false;
    first.Found = true;
    second.Found = true;
    return true;
}

void closeTurn(TPlayState &State)
{
    State.TurnedCells = {TBoardPos{}, TBoardPos{}};
    State.TurnedCount = 0;
    State.PressedCell = {};
    State.Pausing = true;
}
