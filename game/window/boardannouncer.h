#pragma once

#include "playstate.h"

#include <QList>
#include <QString>

class QWidget;

namespace zelki {

// Tells assistive tools what the player's last move did, once, from what the
// rules said it did. The game in play notes each move as it happens, with the
// words it says of it, and the window sends the notes on the next tick, with
// the frame that shows the move.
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
    // The reveal pause turned its cards back.
    void pauseEnded(const TPlayState &state);
    void setChosen(const QString &caption);

    // A card turned first in its turn, or second without a match.
    void cardShown(TBoardPos cell);
    // The second card matched `partner`, the first.
    void pairShown(TBoardPos cell, TBoardPos partner);
    // Every card changed at once: a new deal, the end of a game.
    void boardRenewed();
    void statusChanged() { m_statusChanged = true; }
    // Said by the card the keys have reached, on the next announce();
    // replaces what was to be said before.
    void say(const QString &news) { m_news = news; }

    // Sends the notes about `board`, made accessible with a BoardAccessibility.
    // The news goes to the card `focused`. With no cell there it is left
    // unsaid, and the board's status still tells the game, unless the keys'
    // frame is only away for a moment (`frameAway`: a dialog has the focus
    // and gives it back): then it waits for the next announce().
    void announce(QWidget *board, TBoardPos focused, bool frameAway = false);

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
