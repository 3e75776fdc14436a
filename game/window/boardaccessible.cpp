#include "boardaccessible.h"

#include "boardfocus.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <array>
#include <utility>

namespace zelki {

namespace {

const QString boardName = QStringLiteral("Plateau");

const TBoardCell &cellOf(const TGameState &state, TBoardPos pos)
{
    return state.Board[pos.Row][pos.Column];
}

BoardFocus *focusOf(const QWidget *board)
{
    return board ? board->findChild<BoardFocus *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The other card of the pair that `cell` belongs to.
TBoardPos partnerOf(const TGameState &state, TBoardPos cell)
{
    const uint8_t value = cellOf(state, cell).CardValue;
    for (int i = 0; i < cardCount; ++i) {
        const TBoardPos other = cardAt(i);
        if (other != cell && cellOf(state, other).CardValue == value)
            return other;
    }
    return {};
}

// The board's own interfaces have no object of their own: the board creates
// them, keeps them registered with Qt and deletes them.
void forget(QAccessibleInterface *&face)
{
    if (face)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(std::exchange(face, nullptr)));
}

class BoardAccessible;

// What the player's last move did, said by the card it was made on.
class NewsAccessible final : public QAccessibleInterface {
public:
    NewsAccessible(QAccessibleInterface *card, QString text)
        : m_card(card)
        , m_text(std::move(text))
    {
    }

    bool isValid() const override { return m_card->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_card->window(); }
    QAccessibleInterface *parent() const override { return m_card; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_card->rect(); }
    // Read by Orca as a list item is, its text alone.
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state = m_card->state();
        state.focusable = true;
        return state;
    }

private:
    QAccessibleInterface *m_card;
    QString m_text;
};

// One card.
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

    ~BoardAccessible() override { renewCards(); }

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
        m_news = new NewsAccessible(child(m_newsCard), text);
        QAccessible::registerAccessibleInterface(m_news);
        return m_news;
    }

    void dropNews() { forget(m_news); }

    QAccessibleInterface *newsOf(const CardAccessible *card) const
    {
        return m_news && m_cards[std::size_t(m_newsCard)] == card ? m_news : nullptr;
    }

private:
    mutable std::array<QAccessibleInterface *, cardCount> m_cards{};
    QAccessibleInterface *m_news = nullptr;
    int m_newsCard = 0;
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

QString sentences(const QString &first, const QString &second)
{
    return first + QStringLiteral(". ") + second;
}

} // namespace

QString cardFace(const TGameState &state, TBoardPos pos)
{
    const TBoardCell &cell = cellOf(state, pos);
    if (!isFaceShown(state, cell))
        return QStringLiteral("face cachée");
    if (cell.Found)
        return QStringLiteral("carte %1, trouvée").arg(cell.CardValue);
    return QStringLiteral("carte %1").arg(cell.CardValue);
}

QString cardName(const TGameState &state, TBoardPos pos)
{
    return QStringLiteral("ligne %1, colonne %2 : %3").arg(pos.Row + 1).arg(pos.Column + 1).arg(cardFace(state, pos));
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

void BoardAnnouncer::rename(TBoardPos cell)
{
    if (!m_renamed.contains(cell))
        m_renamed.append(cell);
}

void BoardAnnouncer::turned(const TGameState &state, TBoardPos cell, TTurnOutcome outcome)
{
    const QString face = cardFace(state, cell);
    switch (outcome) {
    case TTurnOutcome::Nothing:
        return;
    case TTurnOutcome::Turned:
        rename(cell);
        m_shownInTurn.append(cell);
        m_news = face;
        return;
    case TTurnOutcome::PairFound: {
        const TBoardPos partner = partnerOf(state, cell);
        rename(cell);
        rename(partner);
        m_shownInTurn.removeAll(partner);
        break;
    }
    case TTurnOutcome::Missed:
        rename(cell);
        m_shownInTurn.append(cell);
        break;
    case TTurnOutcome::Won:
    case TTurnOutcome::Lost:
        m_renewCards = true;
        m_shownInTurn.clear();
        break;
    }
    m_statusChanged = true;
    m_news = sentences(face, boardStatus(state));
}

void BoardAnnouncer::gameStarted(const TGameState &state)
{
    m_renewCards = true;
    m_shownInTurn.clear();
    m_statusChanged = true;
    m_news = sentences(QStringLiteral("Nouvelle partie"), boardStatus(state));
}

void BoardAnnouncer::pauseEnded(const TGameState &state)
{
    for (TBoardPos cell : std::exchange(m_shownInTurn, {})) {
        if (!isFaceShown(state, cellOf(state, cell)))
            rename(cell);
    }
}

void BoardAnnouncer::setChosen(const QString &caption)
{
    m_news = QStringLiteral("Ensemble choisi : %1").arg(caption);
}

bool BoardAnnouncer::isDue() const
{
    return m_renewCards || m_statusChanged || !m_renamed.isEmpty() || !m_news.isEmpty();
}

void BoardAnnouncer::announce(QWidget *board, TBoardPos focused)
{
    // Taken whether or not a reader listens, so that one that starts later
    // hears only what happens from then on.
    const QList<TBoardPos> renamed = std::exchange(m_renamed, {});
    const QString news = std::exchange(m_news, {});
    const bool renewCards = std::exchange(m_renewCards, false);
    const bool statusChanged = std::exchange(m_statusChanged, false);
    if (!QAccessible::isActive())
        return;
    auto *boardFace = dynamic_cast<BoardAccessible *>(QAccessible::queryAccessibleInterface(board));
    if (!boardFace)
        return;

    if (renewCards) {
        boardFace->renewCards();
    } else {
        for (TBoardPos cell : renamed)
            send(boardFace->child(cardIndex(cell)), QAccessible::NameChanged);
    }
    if (statusChanged)
        send(board, QAccessible::DescriptionChanged);
    if (!news.isEmpty() && focused.isCell())
        send(boardFace->setNews(focused, news), QAccessible::Focus);
}

void dropBoardNews(QWidget *board)
{
    if (!QAccessible::isActive())
        return;
    if (auto *boardFace = dynamic_cast<BoardAccessible *>(QAccessible::queryAccessibleInterface(board)))
        boardFace->dropNews();
}

} // namespace zelki
