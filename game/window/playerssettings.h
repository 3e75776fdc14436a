#pragma once

#include "together.h"

#include <QString>
#include <array>
#include <vector>

class QSettings;

namespace zelki {

// The players of a game together as the dialog sets them: how many play,
// and all four rows, so that a row left out keeps its name for the next time.
struct PlayersChoice {
    int Count = minPlayers; // minPlayers <= Count <= maxPlayers
    std::array<TPlayer, maxPlayers> Rows;
    friend bool operator==(const PlayersChoice &, const PlayersChoice &) = default;
};

inline constexpr int maxNameLength = 20;

// "Joueur 1" for row 0.
QString defaultPlayerName(int row);
// Two people, "Joueur 1" to "Joueur 4", a computer's strength "Moyen".
PlayersChoice defaultPlayers();
// The first Count rows, scores at 0.
std::vector<TPlayer> playersOf(const PlayersChoice &choice);

// Remembered between runs. What is missing or out of range in `settings`
// (another version's, or edited by hand) reads as the default; a name is
// trimmed to maxNameLength.
PlayersChoice readPlayers(QSettings &settings);
void writePlayers(QSettings &settings, const PlayersChoice &choice);

} // namespace zelki
