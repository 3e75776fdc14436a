#pragma once

#include "boardview.h"

#include <QObject>

class QKeyEvent;
class QPainter;
class QWidget;

namespace zelki {

// The board's keyboard: the card that the arrow keys have reached and the
// frame drawn around it, which is also where assistive tools hear the game.
//
// The frame shows only once a key has been used on the board, and only while
// the board has the focus, so that a player who uses the mouse alone sees the
// window exactly as it always was. A key that turns a card only asks for it
// (turnRequested): the window turns it through the rules, as it does a click.
class BoardFocus final : public QObject {
    Q_OBJECT

public:
    // Watches `board`'s keys and focus; the cards' places are read from
    // `view`. Both must outlive this object, which `board` owns.
    BoardFocus(QWidget *board, const BoardView &view);

    // The card that the keys have reached; at first the top-left one.
    TBoardPos cell() const { return m_cell; }
    // A key has been used on the board and the board has the focus.
    bool frameShown() const;
    // A key has been used on the board, which has lost the focus for now.
    bool frameAway() const;

    // The card under the frame while it shows, else no cell.
    TBoardPos focusedCell() const { return frameShown() ? m_cell : TBoardPos{}; }

    // Drawn last, over the painted board.
    void paintFrame(QPainter &canvas) const;

signals:
    // Space or Enter asks for the card under the frame.
    void turnRequested();
    // The board has the focus again and the card under the frame has been
    // told to assistive tools: what waited for it can follow.
    void frameReturned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPressed(const QKeyEvent &event);
    void moveTo(TBoardPos cell);
    void announceFocus() const;

    QWidget *m_board;
    const BoardView &m_view;
    TBoardPos m_cell{0, 0};
    bool m_keyUsed = false;
};

} // namespace zelki
