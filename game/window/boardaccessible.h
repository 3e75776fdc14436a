#pragma once

#include "rules.h"

#include <QList>
#include <QString>

class QWidget;

namespace zelki {

// What a screen reader says of the board: its eighteen cards, named by
// their place and by what the player sees of them, and a line of status
// that carries the chances during a game and the result after it.

// "face cachée", "carte 4", "carte 4, trouvée".
QString cardFace(const TGameState &state, TBoardPos cell);

// "ligne 2, colonne 3 : " and the card's face; rows and columns are counted
// from 1, as a player counts them.
QString cardName(const TGameState &state, TBoardPos cell);

// "Chances : 7" while a game runs, "Partie gagnée" or "Partie perdue" once it
// is over, nothing before the first game.
QString boardStatus(const TGameState &state);

// Makes Qt describe the window's board (the widget that owns a BoardFocus)
// with the interfaces of this file. Safe to call more than once.
void installBoardAccessibility();

// The keys left the card that the last news was about: the news goes.
void dropBoardNews(QWidget *board);

// Tells assistive tools what the player's last move did, once, from what the
// rules said it did. The window notes each move as it happens and sends the
// notes on the next tick, with the frame that shows the move.
//
// Orca, the desktop's screen reader, speaks what gets the focus and drops
// most other changes (a list item's new name, a description of anything but
// the focus; Qt drops alerts). So the news of a move is an object of its
// own, a child of the card that the keys have reached, which takes the
// focus: "carte 4", "carte 7. Chances : 6", "carte 9, trouvée. Partie
// gagnée". The cards' names and the board's status follow the game too, each
// change sent once, for a reader that browses them.
class BoardAnnouncer {
public:
    // A release or a key turned `cell` (nothing happens for Nothing).
    void turned(const TGameState &state, TBoardPos cell, TTurnOutcome outcome);
    void gameStarted(const TGameState &state);
    // The reveal pause turned its cards back.
    void pauseEnded(const TGameState &state);
    void setChosen(const QString &caption);

    // Something is noted and waits for the next announce().
    bool isDue() const;
    // Sends the notes about `board`. The news goes to the card `focused`;
    // with no cell there (the keys have not reached the board) it is left
    // unsaid, and the board's status still tells the chances.
    void announce(QWidget *board, TBoardPos focused);

private:
    void rename(TBoardPos cell);

    // Cards whose name changed one by one.
    QList<TBoardPos> m_renamed;
    // Cards turned face up and not found: the pause turns them back.
    QList<TBoardPos> m_shownInTurn;
    QString m_news;
    // The whole board changed at once (a new deal, the end of a game): the
    // cards are given new objects rather than eighteen changes of name.
    bool m_renewCards = false;
    bool m_statusChanged = false;
};

} // namespace zelki
