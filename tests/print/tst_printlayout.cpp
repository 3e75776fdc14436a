#include "errors.h"
#include "printlayout.h"
#include "zdkapi.h"

#include <QTest>

#include <cmath>

namespace {

constexpr int gameCards = 18;
const QSizeF a4(210, 297);
const QSizeF letter(215.9, 279.4);
constexpr double tolerance = 1e-6;

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-3;
}

double distance(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(dx, dy);
}

double distance(const QLineF &line, const QRectF &rect)
{
    return distance(QRectF(line.p1(), line.p2()).normalized(), rect);
}

// Where a point of the page lies on the sheet's other side once the sheet is
// turned over, standing on the table as before: turning about a vertical
// edge brings the right-hand side to the left, about a horizontal edge the
// bottom to the top. The long edge of an upright page is vertical.
QPointF turnedOver(QPointF point, QSizeF paper, DuplexFlip flip)
{
    const bool longEdgeVertical = paper.height() >= paper.width();
    const bool aboutVertical = (flip == DuplexFlip::LongEdge) == longEdgeVertical;
    return aboutVertical ? QPointF(paper.width() - point.x(), point.y()) : QPointF(point.x(), paper.height() - point.y());
}

PrintOptions options(int size, DuplexFlip flip = DuplexFlip::LongEdge, bool facesOnly = false)
{
    PrintOptions o;
    o.cardSize = size;
    o.flip = flip;
    o.facesOnly = facesOnly;
    return o;
}

} // namespace

class PrintLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void cardSizeCaptions();
    void cardsOnPages_data();
    void cardsOnPages();
    void backsBehindTheirCards_data();
    void backsBehindTheirCards();
    void cutMarksOutsideEveryCorner_data();
    void cutMarksOutsideEveryCorner();
    void unprintableBandStaysEmpty();
    void facesOnly();
    void paperTooSmall();
    void footer();
};

void PrintLayoutTest::cardSizeCaptions()
{
    QCOMPARE(printCardSizes[0].caption(), QStringLiteral("4 × 6,4 cm"));
    QCOMPARE(printCardSizes[defaultPrintCardSize].caption(), QStringLiteral("5 × 8 cm"));
    for (const PrintCardSize &size : printCardSizes)
        QCOMPARE(size.width / size.height, double(cardWidth) / cardHeight);
}

void PrintLayoutTest::cardsOnPages_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // Faces and backs pages alike.
    QTest::newRow("A4, 4 × 6,4") << a4 << 0 << 4 << 4 << 4;
    QTest::newRow("A4, 5 × 8") << a4 << 1 << 3 << 3 << 4;
    QTest::newRow("A4, 6 × 9,6") << a4 << 2 << 3 << 2 << 6;
    QTest::newRow("A4, 7 × 11,2") << a4 << 3 << 2 << 2 << 10;
    QTest::newRow("Letter, 4 × 6,4") << letter << 0 << 4 << 3 << 4;
    QTest::newRow("Letter, 5 × 8") << letter << 1 << 3 << 3 << 4;
    QTest::newRow("Letter, 6 × 9,6") << letter << 2 << 3 << 2 << 6;
    QTest::newRow("Letter, 7 × 11,2") << letter << 3 << 2 << 2 << 10;
}

// Every card once, in order, at its size, on a grid of even gaps centred on
// the page, within the margins and clear of the cut marks' reach.
void PrintLayoutTest::cardsOnPages()
{
    QFETCH(QSizeF, paper);
    QFETCH(int, size);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, pages);
    const PrintLayout layout = layOutCards(gameCards, {paper, 0}, options(size));
    QCOMPARE(layout.columns, columns);
    QCOMPARE(layout.rows, rows);
    QCOMPARE(layout.pages.size(), pages);

    const PrintCardSize card = printCardSizes[size_t(size)];
    int next = 0;
    for (const PrintPage &page : layout.pages) {
        if (page.side != PrintPage::Side::Faces)
            continue;
        QVERIFY(page.cards.size() <= columns * rows);
        QRectF grid;
        for (const PlacedCard &placed : page.cards) {
            QCOMPARE(placed.card, next++);
            QVERIFY(near(placed.rect.width(), card.width) && near(placed.rect.height(), card.height));
            QVERIFY(placed.rect.left() >= pageMargin + cutMarkReach - tolerance);
            QVERIFY(placed.rect.right() <= paper.width() - pageMargin - cutMarkReach + tolerance);
            QVERIFY(placed.rect.top() >= pageMargin + footerHeight + cutMarkReach - tolerance);
            QVERIFY(placed.rect.bottom() <= paper.height() - pageMargin - footerHeight - cutMarkReach + tolerance);
            grid |= placed.rect;
            const int cell = int(page.cards.indexOf(placed));
            if (cell % columns > 0)
                QVERIFY(near(placed.rect.left() - page.cards[cell - 1].rect.right(), cardGap));
            if (cell >= columns)
                QVERIFY(near(placed.rect.top() - page.cards[cell - columns].rect.bottom(), cardGap));
        }
        if (page.cards.size() == columns * rows) {
            QVERIFY(near(grid.left(), paper.width() - grid.right()));
            QVERIFY(near(grid.top(), paper.height() - grid.bottom()));
        }
    }
    QCOMPARE(next, gameCards);
}

void PrintLayoutTest::backsBehindTheirCards_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("size");
    QTest::addColumn<DuplexFlip>("flip");
    // Card 0's back, worked out by hand: the first faces page's top-left card.
    QTest::addColumn<QRectF>("firstBack");
    // A4, 5 × 8: the grid is 158 × 248 mm, 26 mm from either side, 24.5 mm from top and bottom.
    QTest::newRow("A4, long edge") << a4 << 1 << DuplexFlip::LongEdge << QRectF(134, 24.5, 50, 80);
    QTest::newRow("A4, short edge") << a4 << 1 << DuplexFlip::ShortEdge << QRectF(26, 192.5, 50, 80);
    // Letter, 4 × 6,4: 172 × 200 mm, 21.95 mm from the sides, 39.7 mm from top and bottom;
    // its last page holds six cards of twelve.
    QTest::newRow("Letter, long edge") << letter << 0 << DuplexFlip::LongEdge << QRectF(153.95, 39.7, 40, 64);
    QTest::newRow("Letter, short edge") << letter << 0 << DuplexFlip::ShortEdge << QRectF(21.95, 175.7, 40, 64);
    // A landscape page's long edge runs across it.
    // Landscape A4, 5 × 8: five columns of two rows, 266 × 164 mm, 15.5 mm from the sides,
    // 23 mm from top and bottom. Its long edge runs across the page.
    QTest::newRow("A4 landscape, long edge") << a4.transposed() << 1 << DuplexFlip::LongEdge << QRectF(15.5, 107, 50, 80);
    QTest::newRow("A4 landscape, short edge") << a4.transposed() << 1 << DuplexFlip::ShortEdge << QRectF(231.5, 23, 50, 80);
}

// Each faces page is followed by its backs; turned over about the chosen
// edge, the sheet shows every back centred behind its own card.
void PrintLayoutTest::backsBehindTheirCards()
{
    QFETCH(QSizeF, paper);
    QFETCH(int, size);
    QFETCH(DuplexFlip, flip);
    QFETCH(QRectF, firstBack);
    const PrintLayout layout = layOutCards(gameCards, {paper, 0}, options(size, flip));
    QCOMPARE(layout.pages.size() % 2, 0);
    for (qsizetype p = 0; p < layout.pages.size(); p += 2) {
        const PrintPage &faces = layout.pages[p];
        const PrintPage &backs = layout.pages[p + 1];
        QCOMPARE(faces.side, PrintPage::Side::Faces);
        QCOMPARE(backs.side, PrintPage::Side::Backs);
        QCOMPARE(backs.cards.size(), faces.cards.size());
        QVERIFY(backs.cutMarks.isEmpty());
        for (qsizetype i = 0; i < faces.cards.size(); ++i) {
            QCOMPARE(backs.cards[i].card, faces.cards[i].card);
            QCOMPARE(backs.cards[i].rect.size(), faces.cards[i].rect.size());
            const QPointF behind = turnedOver(backs.cards[i].rect.center(), paper, flip);
            const QPointF card = faces.cards[i].rect.center();
            QVERIFY2(near(behind.x(), card.x()) && near(behind.y(), card.y()),
                     qPrintable(QStringLiteral("card %1").arg(faces.cards[i].card)));
        }
    }
    const QRectF back = layout.pages[1].cards[0].rect;
    QVERIFY2(near(back.left(), firstBack.left()) && near(back.top(), firstBack.top()),
             qPrintable(QStringLiteral("%1, %2").arg(back.left()).arg(back.top())));
}

void PrintLayoutTest::cutMarksOutsideEveryCorner_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("size");
    QTest::newRow("A4, 5 × 8") << a4 << 1;
    QTest::newRow("Letter, 4 × 6,4, last page part full") << letter << 0;
    QTest::newRow("A4, 7 × 11,2") << a4 << 3;
}

// At each corner a stroke prolongs each of the card's two edges outwards,
// starting a little off the corner; no stroke touches a card or the footer.
void PrintLayoutTest::cutMarksOutsideEveryCorner()
{
    QFETCH(QSizeF, paper);
    QFETCH(int, size);
    const PrintLayout layout = layOutCards(gameCards, {paper, 0}, options(size));
    for (const PrintPage &page : layout.pages) {
        if (page.side != PrintPage::Side::Faces)
            continue;
        for (const QLineF &mark : page.cutMarks) {
            QVERIFY(mark.dx() == 0 || mark.dy() == 0);
            QVERIFY(mark.length() > 0.5);
            QVERIFY(distance(mark, layout.footer) > 0);
            for (const PlacedCard &placed : page.cards)
                QVERIFY(distance(mark, placed.rect) >= cutMarkOffset - tolerance);
        }
        for (const PlacedCard &placed : page.cards) {
            const QRectF r = placed.rect;
            for (QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                const QPointF outwards((corner.x() == r.left() ? -1 : 1), (corner.y() == r.top() ? -1 : 1));
                for (QPointF step : {QPointF(outwards.x(), 0), QPointF(0, outwards.y())}) {
                    const QPointF start = corner + step * cutMarkOffset;
                    const QPointF further = corner + step * (cutMarkOffset + 0.5);
                    const QPointF tooNear = corner + step * (cutMarkOffset - 0.1);
                    const bool marked = std::any_of(page.cutMarks.cbegin(), page.cutMarks.cend(), [&](const QLineF &m) {
                        const QRectF span = QRectF(m.p1(), m.p2()).normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
                        return span.contains(start) && span.contains(further) && !span.contains(tooNear);
                    });
                    QVERIFY2(marked, qPrintable(QStringLiteral("card %1, corner %2, %3")
                                                    .arg(placed.card).arg(corner.x()).arg(corner.y())));
                }
            }
        }
    }
}

// A printer that cannot mark 12 mm along its edges gets nothing there:
// neither card, nor mark, nor footer.
void PrintLayoutTest::unprintableBandStaysEmpty()
{
    constexpr double band = 12;
    const PrintLayout layout = layOutCards(gameCards, {a4, band}, options(1));
    const QRectF printable(band, band, a4.width() - 2 * band, a4.height() - 2 * band);
    QVERIFY(printable.contains(layout.footer));
    for (const PrintPage &page : layout.pages) {
        for (const PlacedCard &placed : page.cards)
            QVERIFY(printable.contains(placed.rect));
        for (const QLineF &mark : page.cutMarks)
            QVERIFY(printable.contains(mark.p1()) && printable.contains(mark.p2()));
    }
}

void PrintLayoutTest::facesOnly()
{
    const PrintLayout layout = layOutCards(gameCards, {a4, 0}, options(1, DuplexFlip::LongEdge, true));
    QCOMPARE(layout.pages.size(), 2);
    for (const PrintPage &page : layout.pages)
        QCOMPARE(page.side, PrintPage::Side::Faces);
    QCOMPARE(layout.pages[1].cards.last().card, gameCards - 1);
}

void PrintLayoutTest::paperTooSmall()
{
    const QSizeF a7(74, 105);
    QCOMPARE(layOutCards(gameCards, {a7, 0}, options(0)).pages.size(), 2 * gameCards);
    try {
        layOutCards(gameCards, {a7, 0}, options(1));
        QFAIL("cards larger than the paper were laid out");
    } catch (const ERangeError &e) {
        QCOMPARE(e.message(), QStringLiteral("Les cartes de 5 × 8 cm ne tiennent pas sur une feuille de 7,4 × 10,5 cm : "
                                             "choisissez des cartes plus petites ou une feuille plus grande."));
    }
}

void PrintLayoutTest::footer()
{
    const PrintLayout layout = layOutCards(gameCards, {a4, 0}, options(1));
    QCOMPARE(footerText(QStringLiteral("animaux de la ferme"), layout, 0), QStringLiteral("animaux de la ferme — page 1 sur 4"));
    QCOMPARE(footerText(QStringLiteral("animaux de la ferme"), layout, 3), QStringLiteral("animaux de la ferme — dos — page 4 sur 4"));
    QCOMPARE(footerText(QString(), layout, 0), QStringLiteral("Page 1 sur 4"));
    QCOMPARE(footerText(QString(), layout, 1), QStringLiteral("Dos — page 2 sur 4"));
    // Beneath every card, within the margins.
    QVERIFY(layout.footer.left() >= pageMargin && layout.footer.right() <= a4.width() - pageMargin);
    QVERIFY(layout.footer.bottom() <= a4.height() - pageMargin + tolerance);
    for (const PrintPage &page : layout.pages) {
        for (const PlacedCard &placed : page.cards)
            QVERIFY(placed.rect.bottom() < layout.footer.top());
    }
}

QTEST_APPLESS_MAIN(PrintLayoutTest)
#include "tst_printlayout.moc"
