#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>

// A uniform pseudo-random integer in 0 to n - 1. The program draws from one
// std::mt19937 seeded once per run; tests script the draws.
using RandomInt = std::function<int(int n)>;

// Draws from `engine`, which must outlive the returned function.
RandomInt randomFrom(std::mt19937 &engine);

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;  // one past the last column
    int32_t Bottom = 0; // one past the last row
    friend bool operator==(const TRect &, const TRect &) = default;
};

// A board position, (column, row); (-1, -1) stands for no cell.
struct TBoardPos {
    int32_t Column = -1;
    int32_t Row = -1;
    bool isCell() const { return Column != -1 && Row != -1; }
    friend bool operator==(const TBoardPos &, const TBoardPos &) = default;
};

struct TBoardCell {
    uint8_t CardValue = 0; // 0: no card; 1 to 9: the pair, and its face picture's slot
    TRect CardRect;
    bool FaceUp = false;
    bool Found = false;
    // Which face of its value the card shows: 0 the first, 1 the second,
    // which only a set with second faces has (DrawSides).
    uint8_t Side = 0;
    friend bool operator==(const TBoardCell &, const TBoardCell &) = default;
};

inline constexpr int boardRows = 3;
inline constexpr int boardColumns = 6;
inline constexpr int cardCount = boardRows * boardColumns;
inline constexpr int pairCount = cardCount / 2;

// Whether `cell` names one of the board's cards.
inline constexpr bool isOnBoard(TBoardPos cell)
{
    return cell.Column >= 0 && cell.Column < boardColumns && cell.Row >= 0 && cell.Row < boardRows;
}

// A card's place in reading order, row by row: 0 <= index < cardCount.
inline constexpr int cardIndex(TBoardPos cell)
{
    return cell.Row * boardColumns + cell.Column;
}
inline constexpr TBoardPos cardAt(int index)
{
    return {index % boardColumns, index / boardColumns};
}

// Indexed [row][column]: 0 <= row < 3, 0 <= column < 6.
using TBoard = std::array<std::array<TBoardCell, boardColumns>, boardRows>;

void LayoutBoard(TBoard &Board, int32_t x0, int32_t y0);
// Also puts every card back on its first face, drawing nothing for it.
void DealCards(TBoard &Board, const RandomInt &random);
// Slot v of a card set's pictures, 1 <= v <= 9, may have a second face. For
// each such value, ascending, one draw of two chooses which of its two cards
// (in reading order) shows the second face; the other shows the first. The
// cards of every other value show their first face. Made after the deal; a
// set without second faces draws nothing. Slot 0, the back, is not looked at.
void DrawSides(TBoard &Board, const std::array<bool, 10> &hasSecondFace, const RandomInt &random);
void HideCards(TBoard &Board);
void ClearBoardFlags(TBoard &Board);
bool AllPairsFound(const TBoard &Board);
bool PointInCard(int32_t x, int32_t y, const TRect &rect);
TBoardPos CardAt(const TBoard &Board, int32_t x, int32_t y);
