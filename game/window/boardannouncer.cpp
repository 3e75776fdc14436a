#include "boardannouncer.h"

#include "boardaccessible.h"

#include <QAccessible>
#include <utility>

namespace zelki {

namespace {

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

void BoardAnnouncer::turned(const TGameState &state, const TTurnResult &result)
{
    const TBoardPos cell = result.Cell;
    const QString face = cardFace(state, cell);
    switch (result.Outcome) {
    case TTurnOutcome::Nothing:
        return;
    case TTurnOutcome::Turned:
        rename(cell);
        m_shownInTurn.append(cell);
        m_news = face;
        return;
    case TTurnOutcome::PairFound:
        rename(cell);
        rename(result.Partner);
        m_shownInTurn.removeAll(result.Partner);
        break;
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
