#pragma once

#include "playstate.h"

#include <QString>
#include <vector>

// A game of pairs for two to four players around one board, as the card
// game is played: the players take turns, the first listed first; a turn is
// two cards; a pair stays face up, scores one for the player and the same
// player turns again; a miss turns both back after the reveal pause and
// passes the turn on. There are no chances. The game ends with the ninth
// pair: the highest score wins, and equal scores share the win.
//
// The deal, the board, the turning of a card and the reveal pause are the
// single game's (TPlayState); only the turns and the scores are this one's.

enum class TPlayerKind { Person, Computer };
enum class TStrength { Easy, Medium, Strong };

// Their names as the players read them: "Personne", "Ordinateur"; "Facile",
// "Moyen", "Fort".
QString kindCaption(TPlayerKind kind);
QString strengthCaption(TStrength strength);

struct TPlayer {
    QString Name;
    TPlayerKind Kind = TPlayerKind::Person;
    TStrength Strength = TStrength::Medium; // a computer's; see computerplayer.h
    int Score = 0;                          // pairs found in the current game
    friend bool operator==(const TPlayer &, const TPlayer &) = default;
};

inline constexpr int minPlayers = 2;
inline constexpr int maxPlayers = 4;

struct TTogetherState : TPlayState {
    std::vector<TPlayer> Players; // in turn order; minPlayers to maxPlayers
    int CurrentPlayer = 0;        // whose turn it is: 0 <= CurrentPlayer < Players.size()
    std::vector<int> Winners;     // the players with the best score once the game is over, else none
    friend bool operator==(const TTogetherState &, const TTogetherState &) = default;
};

enum class TTogetherOutcome {
    Nothing,   // no card turned: not this player's turn, outside play, or a card already showing
    Turned,    // the first card of a turn
    PairFound, // the second card matched: a point, and the same player turns again after the pause
    Missed,    // the second card did not match: the turn passes after the pause
    GameOver,  // the second card was the ninth pair: a point, and the game is over
};

// What turning a card did, said once for the window, the screen reader and
// the tests.
struct TTogetherResult {
    TTogetherOutcome Outcome = TTogetherOutcome::Nothing;
    TBoardPos Cell;           // the card turned; (-1, -1) for Nothing
    TBoardPos Partner;        // on the second card of a turn, the first: the pair's other card when they match
    int Player = -1;          // who turned it
    int NextPlayer = -1;      // whose turn it is now; -1 once the game is over
    std::vector<int> Winners; // GameOver: as TTogetherState::Winners
    friend bool operator==(const TTogetherResult &, const TTogetherResult &) = default;
};

// A fresh deal for the players already seated, every score at 0, the first
// player's turn. May be called at any moment, as the single game's NewGame.
void NewGame(TTogetherState &State, const RandomInt &random);

// Whose input the rules take now: the current player's kind. A person's
// input outside a person's turn, or a computer's outside its own, turns
// nothing.
bool awaits(const TTogetherState &State, TPlayerKind kind);

// Turns the card at `cell` for the current player, who must be of kind `by`:
// the one way from the mouse, the keys, the screen reader and the computer
// player to the rules. Any position is accepted; where no card would turn,
// nothing happens.
TTogetherResult TurnCard(TTogetherState &State, TBoardPos cell, TPlayerKind by = TPlayerKind::Person);

// The mouse of a person, as in the single game: a press records the card
// under the left button, the release turns it.
void PressAt(TTogetherState &State, int32_t x, int32_t y, bool leftHeld);
TTogetherResult ReleaseTurn(TTogetherState &State);
bool CanTurnAt(const TTogetherState &State, int32_t x, int32_t y);
