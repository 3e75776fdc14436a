/*
 * Gathers notes about the board as moves happen, then empties them in announce() and sends them as
 * accessibility events. Notes of the same kind merge, so several moves before one announce() send
 * each change once.
 */
#include "boardannouncer.h"

#include "boardaccessible.h"

#include <QAccessible>
#include <utility>

namespace zelki {

void BoardAnnouncer::rename(TBoardPos cell)
{
    if (!m_renamed.contains(cell))
        m_renamed.append(cell);
}

void BoardAnnouncer::cardShown(TBoardPos cell)
{
    rename(cell);
    m_shownInTurn.append(cell);
}

void BoardAnnouncer::pairShown(TBoardPos cell, TBoardPos partner)
{
    rename(cell);
    rename(partner);
    // Only the first card came in through cardShown; a found pair stays face up, so pauseEnded
    // must not rename it.
    m_shownInTurn.removeAll(partner);
}

void BoardAnnouncer::boardRenewed()
{
    m_renewCards = true;
    // m_renamed can stay filled, since announce() discards it when the cards are renewed.
    m_shownInTurn.clear();
}

void BoardAnnouncer::pauseEnded(const TPlayState &state)
{
    for (TBoardPos cell : std::exchange(m_shownInTurn, {})) {
        if (!isFaceShown(state, state.Board[cell.Row][cell.Column]))
            rename(cell);
    }
}

void BoardAnnouncer::setChosen(const QString &caption)
{
    say(QStringLiteral("Ensemble choisi : %1").arg(caption));
}

void BoardAnnouncer::announce(QWidget *board, TBoardPos focused, bool frameAway)
{
    // Taken whether or not a reader listens, so that one that starts later
    // hears only what happens from then on.
    const QList<TBoardPos> renamed = std::exchange(m_renamed, {});
    const QString news = focused.isCell() || !frameAway ? std::exchange(m_news, {}) : QString();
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
    // Sent last: renewing the cards drops the current news, so news set earlier would be lost.
    if (!news.isEmpty() && focused.isCell())
        sendBoardNews(board, focused, news);
}

} // namespace zelki
