#pragma once

// Known deals and whole turns for the board and rules tests.

#include "rules.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gamehelpers {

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
    for (int k = 0; k < BoardRows * BoardColumns; ++k) {
        draws.push_back(k % BoardColumns);
        draws.push_back(k / BoardColumns);
    }
    return draws;
}

inline std::vector<int> reverseOrderDraws()
{
    std::vector<int> draws;
    for (int k = BoardRows * BoardColumns - 1; k >= 0; --k) {
        draws.push_back(k % BoardColumns);
        draws.push_back(k / BoardColumns);
    }
    return draws;
}

// The card values row by row, rows separated by "/".
inline QString valuesOf(const TBoard &board)
{
    QStringList rows;
    for (const auto &row : board) {
        QString text;
        for (const TBoardCell &cell : row)
            text += QString::number(cell.CardValue);
        rows << text;
    }
    return rows.join('/');
}

// Per cell: "-" face down, "u" face up, "F" found, "U" both.
inline QString flagsOf(const TBoard &board)
{
    QStringList rows;
    for (const auto &row : board) {
        QString text;
        for (const TBoardCell &cell : row)
            text += cell.Found ? (cell.FaceUp ? 'U' : 'F') : (cell.FaceUp ? 'u' : '-');
        rows << text;
    }
    return rows.join('/');
}

inline QString posText(TBoardPos pos)
{
    return QStringLiteral("(%1,%2)").arg(pos.Column).arg(pos.Row);
}

// Everything a rule can change, so that "nothing changed" is one comparison
// with a readable difference.
inline QString describe(const TGameState &s)
{
    return QStringLiteral("chances %1 running %2 won %3 lost %4 pausing %5 ticks %6 pressed %7 "
                          "turned %8 %9 %10 values %11 flags %12")
        .arg(s.Chances)
        .arg(s.GameRunning)
        .arg(s.GameWon)
        .arg(s.GameLost)
        .arg(s.Pausing)
        .arg(s.PauseTicks)
        .arg(posText(s.PressedCell))
        .arg(s.TurnedCount)
        .arg(posText(s.TurnedCells[0]), posText(s.TurnedCells[1]), valuesOf(s.Board),
             flagsOf(s.Board));
}

inline std::pair<TBoardPos, TBoardPos> cellsOfValue(const TBoard &board, int value)
{
    std::vector<TBoardPos> cells;
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardColumns; ++c)
            if (board[r][c].CardValue == value)
                cells.push_back({c, r});
    if (cells.size() != 2)
        throw std::logic_error("a value is not on exactly two cells");
    return {cells[0], cells[1]};
}

inline const TBoardCell &cellAt(const TGameState &s, TBoardPos pos)
{
    return s.Board[pos.Row][pos.Column];
}

inline QPoint centreOf(const TGameState &s, TBoardPos pos)
{
    const TRect &rect = cellAt(s, pos).CardRect;
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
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
inline void turn(TGameState &s, TBoardPos pos)
{
    const QPoint p = centreOf(s, pos);
    PressAt(s, p.x(), p.y(), true);
    ReleaseTurn(s);
}

inline void ticks(TGameState &s, int count)
{
    for (int i = 0; i < count; ++i)
        PauseTick(s);
}

inline void match(TGameState &s, int value)
{
    const auto [a, b] = cellsOfValue(s.Board, value);
    turn(s, a);
    turn(s, b);
}

// The first cards of two different values.
inline void miss(TGameState &s, int value = 1)
{
    turn(s, cellsOfValue(s.Board, value).first);
    turn(s, cellsOfValue(s.Board, value % PairCount + 1).first);
}

} // namespace gamehelpers
