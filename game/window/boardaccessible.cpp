#include "boardaccessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <array>
#include <utility>

namespace zelki {

namespace {

const QString boardName = QStringLiteral("Plateau");

const TBoardCell &cellOf(const TPlayState &state, TBoardPos pos)
{
    return state.Board[pos.Row][pos.Column];
}

// The boards made accessible, each with what it is read from and where a
// press on one of its cards goes.
struct Registered {
    const BoardView *view = nullptr;
    BoardAccessibility::TurnRequest turn;
};

QHash<const QObject *, Registered> &boards()
{
    static QHash<const QObject *, Registered> registered;
    return registered;
}

const BoardView *viewOf(const QObject *board)
{
    return boards().value(board).view;
}

// The board's own interfaces have no object of their own: the board creates
// them, keeps them registered with Qt and deletes them.
void forget(QAccessibleInterface *&face)
{
    if (face)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(std::exchange(face, nullptr)));
}

class BoardAccessible;

// What the player's last move did, said by the card it was made on. A news
// outlives the next one for a while: a screen reader busy with one event may
// come back to the news of the one before.
class NewsAccessible final : public QAccessibleInterface {
public:
    NewsAccessible(const BoardAccessible &board, int card, QString text)
        : m_board(board)
        , m_card(card)
        , m_text(std::move(text))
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
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    // Read by Orca as a list item is, its text alone.
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    const BoardAccessible &m_board;
    int m_card;
    QString m_text;
};

// One card, which an assistive tool can press to turn it.
class CardAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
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
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return child(0); }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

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
        renewCards();
        for (QAccessibleInterface *&news : m_retired)
            forget(news);
    }

    // Null once the window has let go of the board.
    const BoardView *view() const { return viewOf(widget()); }
    QWidget *board() const { return widget(); }

    int childCount() const override { return view() ? cardCount : 0; }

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

    // The card that a click at the point would be on, as the mouse finds it.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const BoardView *board = view();
        if (!board)
            return nullptr;
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        const TBoardPos cell = CardAt(board->play().Board, at.x(), at.y());
        return cell.isCell() ? child(cardIndex(cell)) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const BoardView *board = view();
        const TBoardPos focused = board ? board->focusedCell() : TBoardPos{};
        return focused.isCell() ? child(cardIndex(focused)) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        const BoardView *board = view();
        switch (t) {
        case QAccessible::Name:
            return boardName;
        case QAccessible::Description:
            return board ? board->status() : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // A client that has read a card keeps what it read; an object that is
    // gone tells it to read again.
    void renewCards()
    {
        dropNews();
        for (QAccessibleInterface *&card : m_cards)
            forget(card);
    }

    // The news replaces the last one, as a new object, so that it is heard
    // even when it says what the last one said.
    QAccessibleInterface *setNews(TBoardPos cell, const QString &text)
    {
        dropNews();
        m_newsCard = cardIndex(cell);
        m_news = new NewsAccessible(*this, m_newsCard, text);
        QAccessible::registerAccessibleInterface(m_news);
        return m_news;
    }

    // The news is no card's child any more; the oldest ones go.
    void dropNews()
    {
        if (!m_news)
            return;
        m_retired.append(std::exchange(m_news, nullptr));
        if (m_retired.size() > keptNews) {
            QAccessibleInterface *oldest = m_retired.takeFirst();
            forget(oldest);
        }
    }

    QAccessibleInterface *newsOf(const CardAccessible *card) const
    {
        return m_news && m_cards[std::size_t(m_newsCard)] == card ? m_news : nullptr;
    }

private:
    mutable std::array<QAccessibleInterface *, cardCount> m_cards{};
    // A computer's cards come 0.7 s apart; Orca may take longer than that
    // over one of them on a busy machine.
    static constexpr qsizetype keptNews = 4;

    QAccessibleInterface *m_news = nullptr;
    int m_newsCard = 0;
    QList<QAccessibleInterface *> m_retired;
};

bool NewsAccessible::isValid() const
{
    return m_board.isValid() && m_board.view();
}

QWindow *NewsAccessible::window() const
{
    return m_board.window();
}

QAccessibleInterface *NewsAccessible::parent() const
{
    return m_board.child(m_card);
}

QRect NewsAccessible::rect() const
{
    QAccessibleInterface *card = parent();
    return card ? card->rect() : QRect();
}

QAccessible::State NewsAccessible::state() const
{
    QAccessibleInterface *card = parent();
    QAccessible::State state = card ? card->state() : QAccessible::State();
    state.focusable = true;
    return state;
}

bool CardAccessible::isValid() const
{
    return m_board.isValid() && m_board.view();
}

QWindow *CardAccessible::window() const
{
    return m_board.window();
}

QAccessibleInterface *CardAccessible::parent() const
{
    return const_cast<BoardAccessible *>(&m_board);
}

QAccessibleInterface *CardAccessible::child(int index) const
{
    return index == 0 ? m_board.newsOf(this) : nullptr;
}

int CardAccessible::childCount() const
{
    return m_board.newsOf(this) ? 1 : 0;
}

int CardAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child == m_board.newsOf(this) ? 0 : -1;
}

QString CardAccessible::text(QAccessible::Text t) const
{
    const BoardView *board = m_board.view();
    if (t != QAccessible::Name || !board)
        return {};
    return cardName(board->play(), m_cell, board->words());
}

QRect CardAccessible::rect() const
{
    const BoardView *board = m_board.view();
    if (!board)
        return {};
    const TRect &r = cellOf(board->play(), m_cell).CardRect;
    const QRect shown = board->shownRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
    return {m_board.board()->mapToGlobal(shown.topLeft()), shown.size()};
}

QAccessible::State CardAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    const BoardView *board = m_board.view();
    state.focused = board && board->focusedCell() == m_cell;
    return state;
}

void CardAccessible::doAction(const QString &name)
{
    if (name != pressAction() || !isValid())
        return;
    // A copy: the turn may renew this very card.
    const BoardAccessibility::TurnRequest turn = boards().value(m_board.board()).turn;
    if (turn)
        turn(m_cell);
}

QAccessibleInterface *boardFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !viewOf(widget))
        return nullptr;
    return new BoardAccessible(widget);
}

// The board's interface while assistive tools listen, else null.
BoardAccessible *listenedBoard(QWidget *board)
{
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<BoardAccessible *>(QAccessible::queryAccessibleInterface(board));
}

void send(QAccessibleInterface *about, QAccessible::Event type)
{
    if (!about)
        return;
    QAccessibleEvent event(about, type);
    QAccessible::updateAccessibility(&event);
}

// About the board: named by its widget, as Qt names events about widgets.
void send(QWidget *board, QAccessible::Event type)
{
    QAccessibleEvent event(board, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QString cardFace(const TPlayState &state, TBoardPos pos, const CardWords &words)
{
    const TBoardCell &cell = cellOf(state, pos);
    if (!isFaceShown(state, cell))
        return QStringLiteral("face cachée");
    return cell.Found ? words.found(cell) : words.shown(cell);
}

QString cellPlace(TBoardPos cell)
{
    return QStringLiteral("ligne %1, colonne %2").arg(cell.Row + 1).arg(cell.Column + 1);
}

QString cardName(const TPlayState &state, TBoardPos pos, const CardWords &words)
{
    return cellPlace(pos) + QStringLiteral(" : ") + cardFace(state, pos, words);
}

BoardAccessibility::BoardAccessibility(QWidget *board, const BoardView &view, TurnRequest turn)
    : m_board(board)
{
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
    boards().insert(board, {&view, std::move(turn)});
}

BoardAccessibility::~BoardAccessibility()
{
    boards().remove(m_board);
}

void renewBoardCards(QWidget *board)
{
    if (BoardAccessible *face = listenedBoard(board))
        face->renewCards();
}

void sendCardRenamed(QWidget *board, TBoardPos cell)
{
    if (BoardAccessible *face = listenedBoard(board))
        send(face->child(cardIndex(cell)), QAccessible::NameChanged);
}

void sendBoardStatusChanged(QWidget *board)
{
    if (listenedBoard(board))
        send(board, QAccessible::DescriptionChanged);
}

void sendBoardNews(QWidget *board, TBoardPos cell, const QString &text)
{
    if (BoardAccessible *face = listenedBoard(board))
        send(face->setNews(cell, text), QAccessible::Focus);
}

void dropBoardNews(QWidget *board)
{
    if (BoardAccessible *face = listenedBoard(board))
        face->dropNews();
}

} // namespace zelki
