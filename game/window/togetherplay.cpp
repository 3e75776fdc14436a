#include "togetherplay.h"

#include "boardaccessible.h"
#include "boardannouncer.h"
#include "cardwords.h"
#include "togethertexts.h"

namespace zelki {

namespace {

QString sentences(const QStringList &parts)
{
    return parts.join(QStringLiteral(". "));
}

} // namespace

TogetherPlay::TogetherPlay(const RandomInt &random, BoardAnnouncer &announcer, const CardWords &words)
    : m_random(random)
    , m_announcer(announcer)
    , m_words(words)
{
}

void TogetherPlay::useSecondFaces(const std::array<bool, 10> &values)
{
    m_state.SecondFaces = values;
    if (!m_state.GameRunning && m_state.Board[0][0].CardValue != 0)
        DrawSides(m_state.Board, m_state.SecondFaces, m_random);
}

void TogetherPlay::layOut(int x0, int y0)
{
    LayoutBoard(m_state.Board, x0, y0);
}

void TogetherPlay::newGame(const std::vector<TPlayer> &players)
{
    m_state.Players = players;
    NewGame(m_state, m_random);
    m_seats.seat(m_state);
    m_pacer.restart();
    m_announcer.boardRenewed();
    m_announcer.statusChanged();
    m_announcer.say(sentences({QStringLiteral("Nouvelle partie à plusieurs"), turnText(m_state)}));
}

// "carte 4, ligne 2, colonne 3".
QString TogetherPlay::placedCard(TBoardPos cell) const
{
    return m_words.shown(m_state.Board[cell.Row][cell.Column]) + QStringLiteral(", ") + cellPlace(cell);
}

// A card with a word is named by it, without the article a number takes.
QString TogetherPlay::pairless(TBoardPos partner) const
{
    const bool worded = !m_words.wordOf(m_state.Board[partner.Row][partner.Column]).isEmpty();
    return (worded ? QStringLiteral("Pas de paire avec %1") : QStringLiteral("Pas de paire avec la %1"))
        .arg(placedCard(partner));
}

QString TogetherPlay::status() const
{
    return togetherStatus(m_state);
}

void TogetherPlay::pressAt(int x, int y, bool leftHeld)
{
    PressAt(m_state, x, y, leftHeld);
}

bool TogetherPlay::canTurnAt(int x, int y) const
{
    return CanTurnAt(m_state, x, y);
}

bool TogetherPlay::release()
{
    return shown(ReleaseTurn(m_state));
}

bool TogetherPlay::turn(TBoardPos cell)
{
    return shown(TurnCard(m_state, cell, TPlayerKind::Person));
}

// The end of a pause and a computer's cards. A computer's wait starts when
// its turn can be played: after the pause that gave it the turn, after its
// own first card.
bool TogetherPlay::tick()
{
    if (PauseTick(m_state)) {
        m_announcer.pauseEnded(m_state);
        m_pacer.restart();
        return true;
    }
    if (!awaits(m_state, TPlayerKind::Computer) || !m_pacer.tick())
        return false;
    return shown(m_seats.playCard(m_state, m_random));
}

bool TogetherPlay::needsTicks() const
{
    return m_state.Pausing || awaits(m_state, TPlayerKind::Computer);
}

void TogetherPlay::paintStatus(QPainter &canvas, const QRect &box)
{
    m_scoreBoard.paint(canvas, box, m_state);
}

// What the card did is told once: whose card, what it showed, who found a
// pair and the scores, whose turn it is when it passes, who won. A person
// knows where their own card lies; a computer's is told with its place, and
// its miss with the first card too, which its second card may have cut short
// in a screen reader's mouth.
bool TogetherPlay::shown(const TTogetherResult &result)
{
    if (result.Outcome == TTogetherOutcome::Nothing)
        return false;
    m_pacer.restart();
    const TPlayer &player = m_state.Players.at(std::size_t(result.Player));
    const bool computer = player.Kind == TPlayerKind::Computer;
    // Every computer at the table sees each card turned, whoever turned it;
    // a computer's own card was seen as it played it.
    if (!computer)
        m_seats.look(m_state, m_random);

    QStringList news{computer ? QStringLiteral("%1 retourne %2").arg(player.Name, placedCard(result.Cell))
                              : cardFace(m_state, result.Cell, m_words)};
    switch (result.Outcome) {
    case TTogetherOutcome::Nothing:
        return false;
    case TTogetherOutcome::Turned:
        m_announcer.cardShown(result.Cell);
        break;
    case TTogetherOutcome::PairFound:
        m_announcer.pairShown(result.Cell, result.Partner);
        m_announcer.statusChanged();
        news << QStringLiteral("Paire pour %1").arg(player.Name) << scoresText(m_state);
        break;
    case TTogetherOutcome::Missed:
        m_announcer.cardShown(result.Cell);
        m_announcer.statusChanged();
        if (computer)
            news << pairless(result.Partner);
        news << turnText(m_state);
        break;
    case TTogetherOutcome::GameOver:
        m_announcer.boardRenewed();
        m_announcer.statusChanged();
        news << QStringLiteral("Paire pour %1").arg(player.Name) << winnersText(m_state) << scoresText(m_state);
        break;
    }
    m_announcer.say(sentences(news));
    return true;
}

} // namespace zelki
