#pragma once

#include "boardview.h"

#include <QString>
#include <functional>

class QWidget;

namespace zelki {

// What a screen reader says of the board: its eighteen cards, named by
// their place and by what the player sees of them, and a line of status
// that the game in play gives (BoardView::status).

// "face cachée", "carte 4", "carte 4, trouvée"; a card with a word is said
// by its word: "pomme", "chat, cat, trouvée".
QString cardFace(const TPlayState &state, TBoardPos cell, const CardWords &words);

// "ligne 2, colonne 3": rows and columns counted from 1, as a player counts them.
QString cellPlace(TBoardPos cell);

// "ligne 2, colonne 3 : " and the card's face.
QString cardName(const TPlayState &state, TBoardPos cell, const CardWords &words);

// While it lives, Qt describes `board` to assistive tools as a list of
// eighteen cards read from `view`; both must outlive it. A card pressed by
// an assistive tool asks `turn` for that card, which turns it as the keys
// would, through the rules.
class BoardAccessibility {
public:
    using TurnRequest = std::function<void(TBoardPos cell)>;

    BoardAccessibility(QWidget *board, const BoardView &view, TurnRequest turn);
    ~BoardAccessibility();
    BoardAccessibility(const BoardAccessibility &) = delete;
    BoardAccessibility &operator=(const BoardAccessibility &) = delete;

private:
    QWidget *m_board;
};

// What is sent to assistive tools about a board made accessible above;
// nothing while none listens.

// Every card changed at once: the cards get new objects, which a client
// reads afresh, rather than eighteen changes of name.
void renewBoardCards(QWidget *board);
void sendCardRenamed(QWidget *board, TBoardPos cell);
void sendBoardStatusChanged(QWidget *board);
// The news of a move, said by the card `cell` as an object of its own that
// takes the focus; it replaces the last news, so that it is heard even when
// it says the same.
void sendBoardNews(QWidget *board, TBoardPos cell, const QString &text);
// The keys left the card that the last news was about: the news goes.
void dropBoardNews(QWidget *board);

} // namespace zelki
