#pragma once

// Known deals and whole turns for the board and rules tests.

#include "gamestate.h"
#include "rules.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gamehelpers {

using namespace gamestate;

// Hands out `draws` in order; every n asked for is appended to `asked`.
inline RandomInt scripted(std::vector<int> draws, std::shared_ptr<std::vector<int>> asked = {})
{
    auto script = std::make_shared<std::vector<int>>(std::move(draws));
    auto next = std::make_shared<std::size_t>(0);
    return [script, next, asked](int n) {
        if (asked)
            asked->push_back(n);
        if (*next >= script->size())
            throw std::out_of_range("the scripted generator ran out of draws");
        return (*script)[(*next)++];
    };
}

// Draws that put the cards in reading order: "112233/445566/778899".
inline std::vector<int> readingOrderDraws()
{
    std::vector<int> draws;
    for (int k = 0; k < boardRows * boardColumns; ++k) {
        draws.push_back(k % boardColumns);
        draws.push_back(k / boardColumns);
    }
    return draws;
}

inline std::vector<int> reverseOrderDraws()
{
    std::vector<int> draws;
    for (int k = boardRows * boardColumns - 1; k >= 0; --k) {
        draws.push_back(k % boardColumns);
        draws.push_back(k / boardColumns);
    }
    return draws;
}

// The board's values from their short form, rows separated by "/".
inline void setValues(TBoard &board, const QString &values)
{
    const QStringList rows = values.split('/');
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c)
            board[r][c].CardValue = uint8_t(rows.at(r).at(c).digitValue());
}

// A board laid out as the window does for a 525-pixel-high paint area.
inline TGameState laidOut()
{
    TGameState s;
    LayoutBoard(s.Board, 10, 12);
    return s;
}

inline void startGame(TGameState &s)
{
    NewGame(s, scripted(readingOrderDraws()));
}

// A left press on the card and the release.
inline TTurnOutcome turn(TGameState &s, TBoardPos pos)
{
    const QPoint p = centreOf(s, pos);
    PressAt(s, p.x(), p.y(), true);
    return ReleaseTurn(s);
}

inline void ticks(TPlayState &s, int count)
{
    for (int i = 0; i < count; ++i)
        PauseTick(s);
}

inline TTurnOutcome match(TGameState &s, int value)
{
    const auto [a, b] = cellsOf(s, value);
    turn(s, a);
    return turn(s, b);
}

// The first cards of two different values.
inline TTurnOutcome miss(TGameState &s, int value = 1)
{
    turn(s, cellsOf(s, value).first);
    return turn(s, cellsOf(s, value % pairCount + 1).first);
}

} // namespace gamehelpers
