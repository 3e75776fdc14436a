/*
 * Paints the players' blocks down the right side of the board, then a line of words beneath them.
 * The geometry is in two static functions that depend only on the box and a player number or
 * count, so a caller can find an area without painting. paint takes all it shows from the state it
 * is given and keeps nothing between calls but the fonts.
 */
#include "scoreboard.h"

#include "togethertexts.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zelki {

namespace {

// The column right of the board: the board ends 134 pixels short of the
// window's right edge, and the chances are written 120 pixels from it.
constexpr int columnFromRight = 126;
constexpr int columnWidth = 120;
constexpr int columnTop = 10;
constexpr int blockHeight = 64;
// Less the height of 64, this leaves 8 pixels between one block and the next.
constexpr int blockStep = 72;
constexpr int blockPadding = 6;
constexpr int wordsGap = 12;
constexpr int namePointSize = 12;
constexpr int smallestNamePointSize = 8;
constexpr int scorePointSize = 14;
constexpr QColor background(116, 84, 156);

// Once there are winners they alone are lit, several at once if they share the win, and the
// current player no longer counts. With no winners and no running game no block is lit.
bool isLit(const TTogetherState &state, int player)
{
    if (!state.Winners.empty())
        return std::find(state.Winners.begin(), state.Winners.end(), player) != state.Winners.end();
    return state.GameRunning && player == state.CurrentPlayer;
}

// A name of up to 20 letters in a column 108 pixels wide: smaller letters
// before any are cut.
QFont fittingFont(QFont font, const QString &text, int width, const QPaintDevice *device)
{
    // The text is measured for the device painted on, whose resolution decides its width. At the
    // smallest size the loop ends even if the text is still too wide, so the caller has to shorten
    // it.
    while (font.pointSize() > smallestNamePointSize && QFontMetrics(font, device).horizontalAdvance(text) > width)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

} // namespace

ScoreBoard::ScoreBoard()
    : m_nameFont(QStringLiteral("arial"))
    , m_scoreFont(QStringLiteral("arial"))
    , m_wordsFont(QStringLiteral("arial"))
{
    m_nameFont.setPointSize(namePointSize);
    m_nameFont.setBold(true);
    m_scoreFont.setPointSize(scorePointSize);
    m_wordsFont.setPointSize(scorePointSize);
}

QRect ScoreBoard::blockOf(const QRect &box, int player)
{
    // QRect::right() is the last pixel inside, hence the + 1. In a box 600 wide from 0,0 the
    // blocks start at x = 474 and end 6 pixels before the edge; player 2's top is 10 + 2 * 72 =
    // 154.
    return {box.right() + 1 - columnFromRight, box.top() + columnTop + player * blockStep, columnWidth, blockHeight};
}

// Beneath the last block, in line with the words inside the blocks.
QRect ScoreBoard::wordsOf(const QRect &box, int playerCount)
{
    // Needs at least one player. With two in a box from 0,0 the last block covers y 82 to 145, so
    // the words start at 146 + 12 = 158 and may use the rest of the height.
    const QRect last = blockOf(box, playerCount - 1);
    const int top = last.bottom() + 1 + wordsGap;
    return {last.left() + blockPadding, top, last.width() - 2 * blockPadding, box.bottom() + 1 - top};
}

void ScoreBoard::paint(QPainter &canvas, const QRect &box, const TTogetherState &state)
{
    const int count = int(state.Players.size());
    for (int i = 0; i < count; ++i) {
        const TPlayer &player = state.Players[std::size_t(i)];
        const QRect block = blockOf(box, i);
        const bool lit = isLit(state, i);
        if (lit) {
            canvas.fillRect(block, Qt::white);
            canvas.setPen(background);
        } else {
            canvas.setPen(Qt::white);
        }
        // The padding leaves 108 by 58 pixels: the name gets the upper 29, the score the lower 29.
        const QRect inner = block.adjusted(blockPadding, blockPadding / 2, -blockPadding, -blockPadding / 2);
        const QFont nameFont = fittingFont(m_nameFont, player.Name, inner.width(), canvas.device());
        canvas.setFont(nameFont);
        // Cuts with an ellipsis what is too wide even in the smallest letters.
        const QString name = QFontMetrics(nameFont, canvas.device()).elidedText(player.Name, Qt::ElideRight, inner.width());
        canvas.drawText(inner.adjusted(0, 0, 0, -inner.height() / 2), Qt::AlignLeft | Qt::AlignVCenter, name);
        canvas.setFont(m_scoreFont);
        canvas.drawText(inner.adjusted(0, inner.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Paires : %1").arg(player.Score));
    }
    if (count == 0)
        return;
    // The last block may have been lit and have left the pen in the background colour.
    canvas.setPen(Qt::white);
    canvas.setFont(m_wordsFont);
    const QString words = state.Winners.empty() ? turnText(state) : winnersText(state);
    canvas.drawText(wordsOf(box, count), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
}

} // namespace zelki
