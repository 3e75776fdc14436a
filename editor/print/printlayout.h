#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>

// Where printed cards go on paper: plain geometry in millimetres, measured
// from the top-left corner of the page as it is printed, y downwards. No
// pixels and no printer here; the painter (cardprinting.h) draws what this
// places, and the tests read the same figures back from a PDF.
//
// The faces fill a grid centred on the page, row by row, left to right.
// Unless only the faces are printed, each page of faces is followed by a
// page of backs, so that a sheet printed on both sides carries a page of
// faces and the page of their backs. The backs page is the faces page seen
// through the sheet once it is turned over: the grid is mirrored across the
// axis the sheet turns about, so each back lies behind its own card. As the
// grid is centred, a mirrored card lands on a cell of the same grid.

// One card size offered: the cards keep the pictures' 5 : 8 proportions.
struct PrintCardSize {
    double width;  // mm
    double height; // mm
    // "5 × 8 cm", with a decimal comma where one is needed.
    QString caption() const;
};
inline constexpr std::array<PrintCardSize, 4> printCardSizes{{
    {40, 64},
    {50, 80},
    {60, 96},
    {70, 112},
}};
inline constexpr int defaultPrintCardSize = 1;

// How the sheet is turned over between its two sides: about its long edge
// (a printer's "long-edge" duplex, a book's page) or its short edge (a
// notepad's page).
enum class DuplexFlip { LongEdge, ShortEdge };

struct PrintOptions {
    int cardSize = defaultPrintCardSize; // 0 <= cardSize < printCardSizes.size()
    bool facesOnly = false;
    DuplexFlip flip = DuplexFlip::LongEdge;
    bool operator==(const PrintOptions &) const = default;
};

// The paper as the printer takes it.
struct PaperSheet {
    QSizeF size;                // mm, width and height as the page is printed
    double unprintable = 0;     // mm, the widest band along any edge the printer cannot mark
};

// Millimetres between two cards, and the margins around them. Nothing is
// printed closer to the paper's edge than pageMargin, nor than the
// printer's own unprintable band; the cut marks reach cutMarkReach beyond
// the cards, and the footer takes footerHeight under them.
inline constexpr double cardGap = 4;
inline constexpr double pageMargin = 6;
inline constexpr double cutMarkOffset = 1;
inline constexpr double cutMarkLength = 3;
inline constexpr double cutMarkReach = cutMarkOffset + cutMarkLength;
inline constexpr double footerHeight = 4;

struct PlacedCard {
    int card;    // 0 <= card < the number of cards laid out
    QRectF rect; // mm
    bool operator==(const PlacedCard &) const = default;
};

struct PrintPage {
    enum class Side { Faces, Backs };
    Side side = Side::Faces;
    QList<PlacedCard> cards;
    // Short strokes on the lines along which the cards are cut, outside
    // the card corners; faces pages only, as cards are cut from the front.
    QList<QLineF> cutMarks;
};

struct PrintLayout {
    QSizeF paper; // mm
    int columns = 0;
    int rows = 0;
    // The footer's line, centred in it: beneath the cards, inside the margins.
    QRectF footer;
    QList<PrintPage> pages;
};

// Lays `cardCount` cards (at least one) out on `paper`. Throws ERangeError
// when not one card of the chosen size fits on the paper.
PrintLayout layOutCards(int cardCount, const PaperSheet &paper, const PrintOptions &options);

// The footer of page `page` (0-based): the set's name and the page's number,
// "Mon set — page 2 sur 4", and "dos" on a page of backs.
QString footerText(const QString &setName, const PrintLayout &layout, int page);
