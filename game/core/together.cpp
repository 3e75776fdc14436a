/*
 * Applies the rules of a shared game to one TTogetherState. A mouse press goes through PressAt,
 * which records a cell, and ReleaseTurn, which hands that cell to TurnCard. TurnCard checks whose
 * input is awaited, turns the card and, on the second one, settles the score, the next player and
 * the end of the game. Players must be seated before NewGame deals.
 */
#include "together.h"

#include <algorithm>

namespace {

bool acceptsInput(const TTogetherState &State)
{
    return State.GameRunning && !State.Pausing;
}

// Equal top scores share the win: 4, 4 and 1 give the indexes 0 and 1.
std::vector<int> bestScores(const std::vector<TPlayer> &players)
{
    int best = 0;
    for (const TPlayer &player : players)
        best = std::max(best, player.Score);
    std::vector<int> winners;
    for (int i = 0; i < int(players.size()); ++i)
        if (players[i].Score == best)
            winners.push_back(i);
    return winners;
}

} // namespace

QString kindCaption(TPlayerKind kind)
{
    return kind == TPlayerKind::Person ? QStringLiteral("Personne") : QStringLiteral("Ordinateur");
}

QString strengthCaption(TStrength strength)
{
    switch (strength) {
    case TStrength::Easy:
        return QStringLiteral("Facile");
    case TStrength::Medium:
        return QStringLiteral("Moyen");
    case TStrength::Strong:
        break;
    }
    return QStringLiteral("Fort");
}

void NewGame(TTogetherState &State, const RandomInt &random)
{
    Q_ASSERT(int(State.Players.size()) >= minPlayers && int(State.Players.size()) <= maxPlayers);
    startPlay(State, random);
    for (TPlayer &player : State.Players)
        player.Score = 0;
    State.CurrentPlayer = 0;
    State.Winners.clear();
}

bool awaits(const TTogetherState &State, TPlayerKind kind)
{
    return acceptsInput(State) && State.Players.at(State.CurrentPlayer).Kind == kind;
}

TTogetherResult TurnCard(TTogetherState &State, TBoardPos cell, TPlayerKind by)
{
    // awaits() comes first, so input of the wrong kind, or during the pause, never reaches
    // turnFaceUp.
    if (!awaits(State, by) || !turnFaceUp(State, cell))
        return {};
    const int player = State.CurrentPlayer;
    if (State.TurnedCount < 2)
        return {TTogetherOutcome::Turned, cell, {}, player, player, {}};
    const TBoardPos first = State.TurnedCells[0];
    const bool matching = compareTurned(State);
    closeTurn(State);
    if (!matching) {
        // The turn wraps around: with three players, player 2 is followed by (2 + 1) % 3 = 0.
        State.CurrentPlayer = (player + 1) % int(State.Players.size());
        return {TTogetherOutcome::Missed, cell, first, player, State.CurrentPlayer, {}};
    }
    ++State.Players[player].Score;
    if (!AllPairsFound(State.Board))
        return {TTogetherOutcome::PairFound, cell, first, player, player, {}};
    // From here awaits() refuses both kinds. CurrentPlayer keeps the last player's index; only the
    // result says -1.
    State.GameRunning = false;
    State.Winners = bestScores(State.Players);
    return {TTogetherOutcome::GameOver, cell, first, player, -1, State.Winners};
}

void PressAt(TTogetherState &State, int32_t x, int32_t y, bool leftHeld)
{
    if (!awaits(State, TPlayerKind::Person))
        return;
    // As alone: any other button only forgets the pressed card.
    State.PressedCell = leftHeld ? CardAt(State.Board, x, y) : TBoardPos{};
}

// The kind is checked again on release, so a press left from a person's turn turns nothing in a
// computer's.
TTogetherResult ReleaseTurn(TTogetherState &State)
{
    return TurnCard(State, State.PressedCell, TPlayerKind::Person);
}

bool CanTurnAt(const TTogetherState &State, int32_t x, int32_t y)
{
    return awaits(State, TPlayerKind::Person) && CanTurn(State, CardAt(State.Board, x, y));
}
