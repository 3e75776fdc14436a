#include "boardaccessible.h"

#include "boardfocus.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace zelki {

namespace {

constexpr int cardCount = boardRows * boardColumns;

const QString boardName = QStringLiteral("Plateau");

bool faceShown(const TGameState &state, const TBoardCell &cell)
{
    return !state.GameRunning || cell.FaceUp || cell.Found;
}

const TBoardCell &cellOf(const TGameState &state, TBoardPos pos)
{
    return state.Board[pos.Row][pos.Column];
}

BoardFocus *focusOf(const QWidget *board)
{
    return board ? board->findChild<BoardFocus *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

class BoardAccessible;

// One card. It has no object of its own, so the board creates it, keeps it
// registered with Qt and deletes it.
class CardAccessible final : public QAccessibleInterface {
public:
    CardAccessible(const BoardAccessible &board, TBoardPos cell)
        : m_board(board)
        , m_cell(cell)
    {
    }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    const BoardAccessible &m_board;
    TBoardPos m_cell;
};

// The board: a list of eighteen cards in reading order, whose description
// is the status line.
class BoardAccessible final : public QAccessibleWidget {
public:
    explicit BoardAccessible(QWidget *board)
        : QAccessibleWidget(board, QAccessible::List)
    {
    }

    ~BoardAccessible() override
    {
        for (QAccessibleInterface *card : m_cards) {
            if (card)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(card));
        }
    }

    BoardFocus *focus() const { return focusOf(widget()); }

    int childCount() const override { return focus() ? cardCount : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessibleInterface *&card = m_cards[std::size_t(index)];
        if (!card) {
            card = new CardAccessible(*this, cardAt(index));
            QAccessible::registerAccessibleInterface(card);
        }
        return card;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < cardCount; ++i) {
            if (child && m_cards[std::size_t(i)] == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const BoardFocus *keys = focus();
        if (!keys)
            return nullptr;
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < cardCount; ++i) {
            const TRect &r = cellOf(keys->state(), cardAt(i)).CardRect;
            if (at.x() >= r.Left && at.x() < r.Right && at.y() >= r.Top && at.y() < r.Bottom)
                return child(i);
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const BoardFocus *keys = focus();
        return keys && keys->frameShown() ? child(cardIndex(keys->cell())) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        const BoardFocus *keys = focus();
        switch (t) {
        case QAccessible::Name:
            return boardName;
        case QAccessible::Description:
            return keys ? boardStatus(keys->state()) : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    mutable std::array<QAccessibleInterface *, cardCount> m_cards{};
};

bool CardAccessible::isValid() const
{
    return m_board.isValid() && m_board.focus();
}

QWindow *CardAccessible::window() const
{
    return m_board.window();
}

QAccessibleInterface *CardAccessible::parent() const
{
    return const_cast<BoardAccessible *>(&m_board);
}

QString CardAccessible::text(QAccessible::Text t) const
{
    const BoardFocus *keys = m_board.focus();
    if (t != QAccessible::Name || !keys)
        return {};
    return cardName(keys->state(), m_cell);
}

QRect CardAccessible::rect() const
{
    const BoardFocus *keys = m_board.focus();
    if (!keys)
        return {};
    const TRect &r = cellOf(keys->state(), m_cell).CardRect;
    const QPoint topLeft = keys->board()->mapToGlobal(QPoint(r.Left, r.Top));
    return {topLeft, QSize(r.Right - r.Left, r.Bottom - r.Top)};
}

QAccessible::State CardAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    const BoardFocus *keys = m_board.focus();
    state.focused = keys && keys->frameShown() && keys->cell() == m_cell;
    return state;
}

QAccessibleInterface *boardFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!focusOf(widget))
        return nullptr;
    return new BoardAccessible(widget);
}

// About a card, which has no object of its own.
void send(QAccessibleInterface *card, QAccessible::Event type)
{
    if (!card)
        return;
    QAccessibleEvent event(card, type);
    QAccessible::updateAccessibility(&event);
}

// About the board: named by its widget, as Qt names events about widgets.
void send(QWidget *board, QAccessible::Event type)
{
    QAccessibleEvent event(board, type);
    QAccessible::updateAccessibility(&event);
}

enum Status : uint8_t { NoGame, Running, Won, Lost };

} // namespace

QString cardName(const TGameState &state, TBoardPos pos)
{
    const TBoardCell &cell = cellOf(state, pos);
    QString shown;
    if (!faceShown(state, cell))
        shown = QStringLiteral("face cachée");
    else if (cell.Found)
        shown = QStringLiteral("carte %1, trouvée").arg(cell.CardValue);
    else
        shown = QStringLiteral("carte %1").arg(cell.CardValue);
    return QStringLiteral("ligne %1, colonne %2 : %3").arg(pos.Row + 1).arg(pos.Column + 1).arg(shown);
}

QString boardStatus(const TGameState &state)
{
    if (state.GameRunning)
        return QStringLiteral("Chances : %1").arg(state.Chances);
    if (state.GameWon)
        return QStringLiteral("Partie gagnée");
    if (state.GameLost)
        return QStringLiteral("Partie perdue");
    return {};
}

void installBoardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

BoardAnnouncer::Seen BoardAnnouncer::seen(const TGameState &state)
{
    Seen now;
    for (int i = 0; i < cardCount; ++i) {
        const TBoardCell &cell = cellOf(state, cardAt(i));
        // A hidden card's value is no business of a screen reader.
        now.cards[std::size_t(i)] = faceShown(state, cell) ? uint8_t(cell.CardValue | (cell.Found ? 0x10 : 0)) : 0xff;
    }
    now.status = state.GameRunning ? Running : state.GameWon ? Won : state.GameLost ? Lost : NoGame;
    now.chances = state.GameRunning ? state.Chances : 0;
    return now;
}

// Qt's AT-SPI bridge passes on a card's name and the board's description
// when they change; it drops the Alert, which other platforms' bridges read
// aloud, so the result also stands in the description.
void BoardAnnouncer::announce(QWidget *board, const TGameState &state)
{
    const Seen now = seen(state);
    const Seen before = std::exchange(m_last, now);
    // Kept up to date with no screen reader too, so that one that starts
    // later hears only what changes from then on.
    if (!std::exchange(m_primed, true) || now == before || !QAccessible::isActive())
        return;

    QAccessibleInterface *boardFace = QAccessible::queryAccessibleInterface(board);
    if (!boardFace)
        return;
    for (int i = 0; i < cardCount; ++i) {
        if (now.cards[std::size_t(i)] != before.cards[std::size_t(i)])
            send(boardFace->child(i), QAccessible::NameChanged);
    }
    if (now.status != before.status || now.chances != before.chances)
        send(board, QAccessible::DescriptionChanged);
    if (now.status != before.status && (now.status == Won || now.status == Lost))
        send(board, QAccessible::Alert);
}

} // namespace zelki
