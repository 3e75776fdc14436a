#include "boardfocus.h"

#include "boardaccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>

namespace zelki {

namespace {

// The frame lies on the background around the card, never on its picture,
// so it shows the same on every card: 3 pixels of white, 2 pixels out from
// the card's edge, within the 10-pixel gap between cards.
constexpr int frameGap = 2;
constexpr int frameWidth = 3;
const QColor frameColour(Qt::white);

QRect frameRect(const TRect &card)
{
    const int out = frameGap + frameWidth;
    return QRect(QPoint(card.Left - out, card.Top - out), QPoint(card.Right - 1 + out, card.Bottom - 1 + out));
}

bool isTurnKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Arrows stop at the board's edges; Home and End go to the ends of the row,
// with Ctrl to the first and the last card; Tab and Shift+Tab walk the cards
// in reading order and wrap around. Nothing for any other key.
std::optional<TBoardPos> destination(int key, Qt::KeyboardModifiers modifiers, TBoardPos from)
{
    const bool plain = modifiers == Qt::NoModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const int column = from.Column;
    const int row = from.Row;
    const int index = cardIndex(from);
    if (plain) {
        switch (key) {
        case Qt::Key_Left:
            return TBoardPos{std::max(column - 1, 0), row};
        case Qt::Key_Right:
            return TBoardPos{std::min(column + 1, boardColumns - 1), row};
        case Qt::Key_Up:
            return TBoardPos{column, std::max(row - 1, 0)};
        case Qt::Key_Down:
            return TBoardPos{column, std::min(row + 1, boardRows - 1)};
        case Qt::Key_Home:
            return TBoardPos{0, row};
        case Qt::Key_End:
            return TBoardPos{boardColumns - 1, row};
        case Qt::Key_Tab:
            return cardAt((index + 1) % cardCount);
        default:
            break;
        }
    }
    if (control && key == Qt::Key_Home)
        return TBoardPos{0, 0};
    if (control && key == Qt::Key_End)
        return TBoardPos{boardColumns - 1, boardRows - 1};
    if ((plain || modifiers == Qt::ShiftModifier) && key == Qt::Key_Backtab)
        return cardAt((index + cardCount - 1) % cardCount);
    return std::nullopt;
}

} // namespace

BoardFocus::BoardFocus(QWidget *board, const BoardView &view)
    : QObject(board)
    , m_board(board)
    , m_view(view)
{
    m_board->setFocusPolicy(Qt::StrongFocus);
    m_board->installEventFilter(this);
}

bool BoardFocus::frameShown() const
{
    return m_keyUsed && m_board->hasFocus();
}

bool BoardFocus::frameAway() const
{
    return m_keyUsed && !m_board->hasFocus();
}

void BoardFocus::paintFrame(QPainter &canvas) const
{
    if (!frameShown())
        return;
    const QRect outer = frameRect(m_view.play().Board[m_cell.Row][m_cell.Column].CardRect);
    // Four filled bars rather than a stroked rectangle: whole pixels at any
    // scale, never an antialiased edge.
    canvas.fillRect(QRect(outer.left(), outer.top(), outer.width(), frameWidth), frameColour);
    canvas.fillRect(QRect(outer.left(), outer.bottom() - frameWidth + 1, outer.width(), frameWidth), frameColour);
    canvas.fillRect(QRect(outer.left(), outer.top(), frameWidth, outer.height()), frameColour);
    canvas.fillRect(QRect(outer.right() - frameWidth + 1, outer.top(), frameWidth, outer.height()), frameColour);
}

bool BoardFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_board)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Tab included: with no other control to go to, it walks the cards.
        return keyPressed(static_cast<const QKeyEvent &>(*event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (m_keyUsed) {
            m_board->update(m_view.shownRect(frameRect(m_view.play().Board[m_cell.Row][m_cell.Column].CardRect)));
            // The board's own focus event follows this one; the card's must
            // come after it for a screen reader to stay on the card.
            if (event->type() == QEvent::FocusIn) {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        announceFocus();
                        emit frameReturned();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    default:
        return false;
    }
}

bool BoardFocus::keyPressed(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (isTurnKey(event.key())) {
        if (modifiers != Qt::NoModifier)
            return false;
        moveTo(m_cell);
        // A held key turns once: its repeats would turn the card again as
        // soon as a pause hid it.
        if (!event.isAutoRepeat())
            emit turnRequested();
        return true;
    }
    const std::optional<TBoardPos> to = destination(event.key(), modifiers, m_cell);
    if (!to)
        return false;
    moveTo(*to);
    return true;
}

void BoardFocus::moveTo(TBoardPos cell)
{
    const bool wasShown = frameShown();
    const TBoardPos before = std::exchange(m_cell, cell);
    m_keyUsed = true;
    if (wasShown && before == cell)
        return;
    m_board->update(m_view.shownRect(frameRect(m_view.play().Board[before.Row][before.Column].CardRect)));
    m_board->update(m_view.shownRect(frameRect(m_view.play().Board[cell.Row][cell.Column].CardRect)));
    dropBoardNews(m_board);
    announceFocus();
}

void BoardFocus::announceFocus() const
{
    if (!frameShown() || !QAccessible::isActive())
        return;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(m_board);
    if (QAccessibleInterface *card = board ? board->child(cardIndex(m_cell)) : nullptr) {
        QAccessibleEvent event(card, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace zelki
