#include "board.h"

#include "cardsetconstants.h"

namespace {

// Ten pixels between neighbouring cards.
constexpr int32_t columnStride = cardWidth + 10;
constexpr int32_t rowStride = cardHeight + 10;
// The outer pixels of a card do not count as on it, so that a click near the
// gap between two cards is not taken for either.
constexpr int32_t cardMargin = 4;

template <typename Visit>
void forEachCell(TBoard &Board, Visit visit)
{
    for (auto &row : Board)
        for (TBoardCell &cell : row)
            visit(cell);
}

} // namespace

RandomInt randomFrom(std::mt19937 &engine)
{
    return [&engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); };
}

void LayoutBoard(TBoard &Board, int32_t x0, int32_t y0)
{
    for (int32_t r = 0; r < boardRows; ++r) {
        for (int32_t c = 0; c < boardColumns; ++c) {
            TRect &rect = Board[r][c].CardRect;
            rect.Left = x0 + columnStride * c;
            rect.Top = y0 + rowStride * r;
            rect.Right = rect.Left + cardWidth;
            rect.Bottom = rect.Top + cardHeight;
        }
    }
}

// The draws follow a fixed order (values ascending, both cards of a value in
// turn, column before row, both drawn again on an occupied cell) so that one
// sequence of random numbers always gives the same deal.
void DealCards(TBoard &Board, const RandomInt &random)
{
    forEachCell(Board, [](TBoardCell &cell) {
        cell.CardValue = 0;
        cell.Side = 0;
    });
    for (uint8_t value = 1; value <= pairCount; ++value) {
        for (int card = 0; card < 2; ++card) {
            for (;;) {
                const int column = random(boardColumns);
                const int row = random(boardRows);
                // at() turns a generator that breaks its range into an error
                // instead of a write past the board.
                TBoardCell &cell = Board.at(row).at(column);
                if (cell.CardValue == 0) {
                    cell.CardValue = value;
                    break;
                }
            }
        }
    }
}

void DrawSides(TBoard &Board, const std::array<bool, 10> &hasSecondFace, const RandomInt &random)
{
    forEachCell(Board, [](TBoardCell &cell) { cell.Side = 0; });
    for (uint8_t value = 1; value <= pairCount; ++value) {
        if (!hasSecondFace[value])
            continue;
        // Chosen by a draw and never by where the cards lie, so that the
        // second face is as often the first card the player meets as not.
        const int second = random(2);
        int card = 0;
        for (auto &row : Board)
            for (TBoardCell &cell : row)
                if (cell.CardValue == value)
                    cell.Side = uint8_t(card++ == second ? 1 : 0);
    }
}

void HideCards(TBoard &Board)
{
    forEachCell(Board, [](TBoardCell &cell) { cell.FaceUp = false; });
}

void ClearBoardFlags(TBoard &Board)
{
    forEachCell(Board, [](TBoardCell &cell) {
        cell.FaceUp = false;
        cell.Found = false;
    });
}

bool AllPairsFound(const TBoard &Board)
{
    bool found = true;
    for (const auto &row : Board)
        for (const TBoardCell &cell : row)
            found = found && cell.Found;
    return found;
}

bool PointInCard(int32_t x, int32_t y, const TRect &rect)
{
    return x >= rect.Left + cardMargin && x <= rect.Right - cardMargin
        && y >= rect.Top + cardMargin && y <= rect.Bottom - cardMargin;
}

TBoardPos CardAt(const TBoard &Board, int32_t x, int32_t y)
{
    for (int32_t r = 0; r < boardRows; ++r)
        for (int32_t c = 0; c < boardColumns; ++c)
            if (PointInCard(x, y, Board[r][c].CardRect))
                return {c, r};
    return {};
}
