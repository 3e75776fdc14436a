/*
 * Runs a game for one player by passing the window's input to the game functions and telling the
 * announcer what came of it. Everything works on the one m_state: layOut prepares the board,
 * newGame starts a game, and turns come either by point, with pressAt and then release, or by
 * cell, with turn. Both ways of turning end in shown, whose result says whether anything happened.
 * tick ends pauses, and paintStatus writes the chances while a game runs.
 */
#include "singleplay.h"

#include "boardaccessible.h"
#include "boardannouncer.h"
#include "cardwords.h"

#include <QFontMetrics>
#include <QPainter>

namespace zelki {

namespace {

constexpr int chancesFromRight = 120;
constexpr int chancesTop = 10;
constexpr int chancesPointSize = 14;

QString sentences(const QString &first, const QString &second)
{
    return first + QStringLiteral(". ") + second;
}

} // namespace

// A running game is tested first, so its chances win over a result. With none of the three flags
// set, as when no game was played yet, the text is empty.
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

SinglePlay::SinglePlay(const RandomInt &random, BoardAnnouncer &announcer, const CardWords &words)
    : m_random(random)
    , m_announcer(announcer)
    , m_words(words)
    , m_chancesFont(QStringLiteral("arial"))
{
    m_chancesFont.setPointSize(chancesPointSize);
}

void SinglePlay::layOut(int x0, int y0)
{
    // Without a running game paintStatus writes nothing and canTurnAt refuses each point.
    m_state.GameRunning = false;
    LayoutBoard(m_state.Board, x0, y0);
    DealCards(m_state.Board, m_random);
    DrawSides(m_state.Board, m_state.SecondFaces, m_random);
}

void SinglePlay::useSecondFaces(const std::array<bool, 10> &values)
{
    // The values are kept even during a game, but the cards on the board are left as they are
    // until it is over. A first card of value 0 also holds the drawing back; layOut then uses the
    // stored values when it draws the sides.
    m_state.SecondFaces = values;
    if (!m_state.GameRunning && m_state.Board[0][0].CardValue != 0)
        DrawSides(m_state.Board, m_state.SecondFaces, m_random);
}

void SinglePlay::newGame()
{
    // The state has to change before the announcements, since the spoken sentence reads the
    // chances from it.
    NewGame(m_state, m_random);
    m_announcer.boardRenewed();
    m_announcer.statusChanged();
    m_announcer.say(sentences(QStringLiteral("Nouvelle partie"), boardStatus(m_state)));
}

QString SinglePlay::status() const
{
    return boardStatus(m_state);
}

void SinglePlay::pressAt(int x, int y, bool leftHeld)
{
    PressAt(m_state, x, y, leftHeld);
}

bool SinglePlay::canTurnAt(int x, int y) const
{
    // The running test comes first, so that after a game or before one no point counts as a card
    // to turn.
    return m_state.GameRunning && CanTurnAt(m_state, x, y);
}

bool SinglePlay::release()
{
    return shown(ReleaseTurn(m_state));
}

bool SinglePlay::turn(TBoardPos cell)
{
    return shown(TurnCard(m_state, cell));
}

// The news of a card: its face, and with the second card of a turn the
// chances or the result.
bool SinglePlay::shown(const TTurnResult &result)
{
    if (result.Outcome == TTurnOutcome::Nothing)
        return false;
    // The turn is already applied to m_state here, so the face and the status below describe the
    // board after it.
    const QString face = cardFace(m_state, result.Cell, m_words);
    switch (result.Outcome) {
    case TTurnOutcome::Nothing:
        return false;
    // The first card of a turn returns early: its face is spoken alone, without the status. The
    // outcomes that break go on to speak both, for example the face followed by "Chances : 5".
    case TTurnOutcome::Turned:
        m_announcer.cardShown(result.Cell);
        m_announcer.say(face);
        return true;
    // A pair reports both cells, a miss just the card turned last; a win or a loss renews the
    // whole board instead.
    case TTurnOutcome::PairFound:
        m_announcer.pairShown(result.Cell, result.Partner);
        break;
    case TTurnOutcome::Missed:
        m_announcer.cardShown(result.Cell);
        break;
    case TTurnOutcome::Won:
    case TTurnOutcome::Lost:
        m_announcer.boardRenewed();
        break;
    }
    m_announcer.statusChanged();
    m_announcer.say(sentences(face, boardStatus(m_state)));
    return true;
}

bool SinglePlay::tick()
{
    // False means there is nothing to announce, and the caller learns that from the return value.
    if (!PauseTick(m_state))
        return false;
    m_announcer.pauseEnded(m_state);
    return true;
}

void SinglePlay::paintStatus(QPainter &canvas, const QRect &box)
{
    if (!m_state.GameRunning)
        return;
    // Looked up at the first game rather than at start-up, where finding
    // the font would delay the first frame, which writes no text.
    if (m_chancesAscent == 0)
        m_chancesAscent = QFontMetrics(m_chancesFont, canvas.device()).ascent();
    canvas.setFont(m_chancesFont);
    canvas.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added to put the top of the letters about 10
    // pixels down. In a box 600 wide from 0 the text starts at x = 599 + 1 - 120 = 480.
    canvas.drawText(QPoint(box.right() + 1 - chancesFromRight, chancesTop + m_chancesAscent),
                    QStringLiteral("Chances : %1").arg(m_state.Chances));
}

} // namespace zelki
