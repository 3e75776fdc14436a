#pragma once

#include "rules.h"

#include <QList>
#include <QString>

class QWidget;

namespace zelki {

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
    // A card was turned, as `result` says (nothing happens for Nothing).
    void turned(const TGameState &state, const TTurnResult &result);
    void gameStarted(const TGameState &state);
    // The reveal pause turned its cards back.
    void pauseEnded(const TGameState &state);
    void setChosen(const QString &caption);

    // Sends the notes about `board`, made accessible with a BoardAccessibility.
    // The news goes to the card `focused`; with no cell there (the keys have
    // not reached the board) it is left unsaid, and the board's status still
    // tells the chances.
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
