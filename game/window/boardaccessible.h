#pragma once

#include "rules.h"

#include <QString>
#include <array>
#include <cstdint>

class QWidget;

namespace zelki {

// What a screen reader says of the board: its eighteen cards, named by
// their place and by what the player sees of them, and a line of status
// that carries the chances during a game and the result after it.

// "ligne 2, colonne 3 : face cachée", "… : carte 4", "… : carte 4, trouvée";
// rows and columns are counted from 1, as a player counts them.
QString cardName(const TGameState &state, TBoardPos cell);

// "Chances : 7" while a game runs, "Partie gagnée" or "Partie perdue" once it
// is over, nothing before the first game.
QString boardStatus(const TGameState &state);

// A card's position among the board's accessible children: reading order.
inline int cardIndex(TBoardPos cell)
{
    return cell.Row * boardColumns + cell.Column;
}
inline TBoardPos cardAt(int index)
{
    return {index % boardColumns, index / boardColumns};
}

// Makes Qt describe the window's board (the widget that owns a BoardFocus)
// with the interfaces of this file. Safe to call more than once.
void installBoardAccessibility();

// Sends the accessibility events for what changed on the board since the
// last look: a card's name, the status line, and the end of a game. The
// first look only takes note.
class BoardAnnouncer {
public:
    void announce(QWidget *board, const TGameState &state);

private:
    // What the player can see of the game, in a form that is cheap to
    // compare on every tick.
    struct Seen {
        std::array<uint8_t, boardRows * boardColumns> cards{};
        int32_t chances = 0;
        uint8_t status = 0;
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    static Seen seen(const TGameState &state);

    Seen m_last;
    bool m_primed = false;
};

} // namespace zelki
