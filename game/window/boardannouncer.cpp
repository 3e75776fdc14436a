#include "boardannouncer.h"

#include "boardaccessible.h"

#include <QAccessible>
#include <utility>

namespace zelki {

namespace {

// The other card of the pair that `cell` belongs to.
TBoardPos partnerOf(const TGameState &state, TBoardPos cell)
{
    const uint8_t value = state.Board[cell.Row][cell.Column].CardValue;
    for (int i = 0; i < cardCount; ++i) {
        const TBoardPos other = cardAt(i);
        if (other != cell && state.Board[other.Row][other.Column].CardValue == value)
            return other;
    }
    return {};
}

QString sentences(const QString &first, const QString &second)
{
    return first + QStringLiteral(". ") + second;
}

} // namespace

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
        if (!isFaceShown(state, state.Board[cell.Row][cell.Column]))
            rename(cell);
    }
}

void BoardAnnouncer::setChosen(const QString &caption)
{
    m_news = QStringLiteral("Ensemble choisi : %1").arg(caption);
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

    if (renewCards) {
        renewBoardCards(board);
    } else {
        for (TBoardPos cell : renamed)
            sendCardRenamed(board, cell);
    }
    if (statusChanged)
        sendBoardStatusChanged(board);
    if (!news.isEmpty() && focused.isCell())
        sendBoardNews(board, focused, news);
}

} // namespace zelki
