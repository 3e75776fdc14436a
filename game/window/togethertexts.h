#pragma once

#include "together.h"

#include <QString>

namespace zelki {

// What a game together says, on the screen and to a screen reader alike.

// "Léa : 2, Tom : 1", in turn order.
QString scoresText(const TTogetherState &state);
// "À Léa de jouer".
QString turnText(const TTogetherState &state);
// Once the game is over: "Léa gagne", or, when the best score is shared,
// "Égalité : Léa et Tom gagnent".
QString winnersText(const TTogetherState &state);
// During a game whose turn it is, once it is over who won; then the scores.
// Nothing before the first game.
QString togetherStatus(const TTogetherState &state);

} // namespace zelki
