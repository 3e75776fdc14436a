/*
 * Prints boards and play states as single lines of text, and finds cells and their centres, so
 * that tests can compare, report and click without repeating how a board is laid out. The board
 * readers walk the cells in the same order, row by row, and the describe functions join their
 * texts with the remaining fields of a state. The toString functions at the end hand those lines
 * to QtTest, which prints them when a comparison fails. Nothing here changes a state.
 */
#pragma once

// Readers of the game's state shared by the rules' and the window's tests:
// where a value lies, a cell's centre, and a state printed field by field so
// that QCOMPARE of two states shows their difference.

#include "rules.h"
#include "together.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gamestate {

// The card values row by row, rows separated by "/".
inline QString valuesOf(const TBoard &board)
{
    // Values follow each other without a separator: a row of 3, 0, 7 gives 307. A value of ten or
    // more would take two characters and shift the rest of its row.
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
    // Found and FaceUp are read as independent flags, so a cell that was found but does not lie
    // face up prints F and is not mistaken for a hidden one.
    QStringList rows;
    for (const auto &row : board) {
        QString text;
        for (const TBoardCell &cell : row)
            text += cell.Found ? (cell.FaceUp ? 'U' : 'F') : (cell.FaceUp ? 'u' : '-');
        rows << text;
    }
    return rows.join('/');
}

// Per cell: the face it shows, "1" the first or "2" the second.
inline QString sidesOf(const TBoard &board)
{
    QStringList rows;
    for (const auto &row : board) {
        QString text;
        for (const TBoardCell &cell : row)
            text += QString::number(cell.Side + 1);
        rows << text;
    }
    return rows.join('/');
}

// Column first, then row, the reverse of the board's own indexing: the cell board[2][5] prints as
// (5,2).
inline QString posText(TBoardPos pos)
{
    return QStringLiteral("(%1,%2)").arg(pos.Column).arg(pos.Row);
}

// Both turned cells are printed whatever TurnedCount says, so states that differ just in an entry
// beyond the count still print differently.
inline QString describe(const TGameState &s)
{
    return QStringLiteral("chances %1 running %2 won %3 lost %4 pausing %5 ticks %6 pressed %7 "
                          "turned %8 %9 %10 values %11 flags %12 sides %13")
        .arg(s.Chances)
        .arg(s.GameRunning)
        .arg(s.GameWon)
        .arg(s.GameLost)
        .arg(s.Pausing)
        .arg(s.PauseTicks)
        .arg(posText(s.PressedCell))
        .arg(s.TurnedCount)
        .arg(posText(s.TurnedCells[0]), posText(s.TurnedCells[1]), valuesOf(s.Board),
             flagsOf(s.Board), sidesOf(s.Board));
}

// Winners are printed in the order of the list, so the same winners in another order give another
// text. Sides are not printed here, unlike for TGameState.
inline QString describe(const TTogetherState &s)
{
    QStringList players;
    for (const TPlayer &player : s.Players)
        players << QStringLiteral("%1 %2").arg(player.Name).arg(player.Score);
    QStringList winners;
    for (int winner : s.Winners)
        winners << QString::number(winner);
    return QStringLiteral("players [%1] current %2 winners [%3] running %4 pausing %5 ticks %6 pressed %7 "
                          "turned %8 %9 %10 values %11 flags %12")
        .arg(players.join(QStringLiteral(", ")))
        .arg(s.CurrentPlayer)
        .arg(winners.join(' '))
        .arg(s.GameRunning)
        .arg(s.Pausing)
        .arg(s.PauseTicks)
        .arg(posText(s.PressedCell))
        .arg(s.TurnedCount)
        .arg(posText(s.TurnedCells[0]), posText(s.TurnedCells[1]), valuesOf(s.Board), flagsOf(s.Board));
}

// The two cells that hold `value`, in reading order.
inline std::pair<TBoardPos, TBoardPos> cellsOf(const TBoard &board, int value)
{
    std::vector<TBoardPos> cells;
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c)
            if (board[r][c].CardValue == value)
                cells.push_back({c, r});
    // An absent value, or one on more than two cells, means the test set up another board than it
    // assumes. Throwing stops it here, before cells[0] and cells[1] are read.
    if (cells.size() != 2)
        throw std::logic_error("a value is not on exactly two cells");
    return {cells[0], cells[1]};
}

inline std::pair<TBoardPos, TBoardPos> cellsOf(const TPlayState &s, int value)
{
    return cellsOf(s.Board, value);
}

// The reference points into the state that was passed, so it must not outlive that state; do not
// keep the result of a call on a temporary.
inline const TBoardCell &cellAt(const TPlayState &s, TBoardPos pos)
{
    return s.Board.at(pos.Row).at(pos.Column);
}

// Integer division drops the half: edges at 10 and 25 give 17.
inline QPoint centreOf(const TBoardCell &cell)
{
    return {(cell.CardRect.Left + cell.CardRect.Right) / 2, (cell.CardRect.Top + cell.CardRect.Bottom) / 2};
}

inline QPoint centreOf(const TPlayState &s, TBoardPos pos)
{
    return centreOf(cellAt(s, pos));
}

} // namespace gamestate

// What QCOMPARE prints of the rules' types.
inline char *toString(const TGameState &s)
{
    // QtTest frees this text with delete[], hence the qstrdup; the pointer from qPrintable dies
    // with its temporary at the end of the statement. QCOMPARE finds toString through the type of
    // its argument, which is why these overloads stand outside the gamestate namespace.
    return qstrdup(qPrintable(gamestate::describe(s)));
}

// The enumerator's number is the index, so the names must keep the order of TTurnOutcome, counted
// from zero without gaps. A new or moved enumerator needs the same change here, or a wrong name is
// printed or the array is read past its end.
inline const char *outcomeName(TTurnOutcome outcome)
{
    static const char *const names[] = {"Nothing", "Turned", "PairFound", "Missed", "Won", "Lost"};
    return names[int(outcome)];
}

inline char *toString(TBoardPos pos)
{
    return qstrdup(qPrintable(gamestate::posText(pos)));
}

inline char *toString(TTurnOutcome outcome)
{
    return qstrdup(outcomeName(outcome));
}

inline char *toString(const TTurnResult &result)
{
    return qstrdup(qPrintable(QStringLiteral("%1 at %2, partner %3")
                                  .arg(QLatin1String(outcomeName(result.Outcome)), gamestate::posText(result.Cell),
                                       gamestate::posText(result.Partner))));
}

inline char *toString(const TTogetherState &s)
{
    return qstrdup(qPrintable(gamestate::describe(s)));
}

// A table of its own, because the numbers mean other things here: 4 is GameOver, while it is Won
// for TTurnOutcome. It must follow the order of its enum in the same way.
inline const char *outcomeName(TTogetherOutcome outcome)
{
    static const char *const names[] = {"Nothing", "Turned", "PairFound", "Missed", "GameOver"};
    return names[int(outcome)];
}

inline char *toString(TTogetherOutcome outcome)
{
    return qstrdup(outcomeName(outcome));
}

inline char *toString(const TTogetherResult &result)
{
    // With no winners the brackets stay empty, so "winners []" in a report means that the list
    // itself was empty.
    QStringList winners;
    for (int winner : result.Winners)
        winners << QString::number(winner);
    return qstrdup(qPrintable(QStringLiteral("%1 at %2, partner %3, by %4, next %5, winners [%6]")
                                  .arg(QLatin1String(outcomeName(result.Outcome)), gamestate::posText(result.Cell),
                                       gamestate::posText(result.Partner))
                                  .arg(result.Player)
                                  .arg(result.NextPlayer)
                                  .arg(winners.join(' '))));
}
