#include "printlayout.h"

#include "errors.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Figures in millimetres differ by rounding alone below this.
constexpr double sameMillimetre = 1e-6;

int cellsAcross(double room, double card)
{
    return std::max(0, int(std::floor((room + cardGap + sameMillimetre) / (card + cardGap))));
}

// The page seen from its other side once the sheet is turned over. A sheet
// turned about its long edge swaps left and right when the long edge runs
// down the page (portrait), top and bottom when it runs across.
QRectF behind(const QRectF &rect, QSizeF paper, DuplexFlip flip)
{
    const bool portrait = paper.height() >= paper.width();
    const bool acrossWidth = (flip == DuplexFlip::LongEdge) == portrait;
    if (acrossWidth)
        return QRectF(paper.width() - rect.right(), rect.top(), rect.width(), rect.height());
    return QRectF(rect.left(), paper.height() - rect.bottom(), rect.width(), rect.height());
}

// A stroke beyond `corner` outwards in `direction` (a unit step along an axis),
// stopped short of every other card on the page so it never marks one.
QLineF cutStroke(QPointF corner, QPointF direction, const QRectF &own, const QList<PlacedCard> &cards)
{
    double length = cutMarkLength;
    const QPointF from = corner + direction * cutMarkOffset;
    for (const PlacedCard &other : cards) {
        if (other.rect == own)
            continue;
        const QRectF r = other.rect;
        double distance = -1;
        if (direction.x() != 0 && from.y() >= r.top() - sameMillimetre && from.y() <= r.bottom() + sameMillimetre)
            distance = direction.x() > 0 ? r.left() - from.x() : from.x() - r.right();
        if (direction.y() != 0 && from.x() >= r.left() - sameMillimetre && from.x() <= r.right() + sameMillimetre)
            distance = direction.y() > 0 ? r.top() - from.y() : from.y() - r.bottom();
        if (distance >= -sameMillimetre)
            length = std::min(length, distance - cutMarkOffset);
    }
    if (length <= sameMillimetre)
        return {};
    return QLineF(from, from + direction * length);
}

bool sameStroke(const QLineF &a, const QLineF &b)
{
    const auto near = [](QPointF p, QPointF q) {
        return std::abs(p.x() - q.x()) < 1e-3 && std::abs(p.y() - q.y()) < 1e-3;
    };
    return (near(a.p1(), b.p1()) && near(a.p2(), b.p2())) || (near(a.p1(), b.p2()) && near(a.p2(), b.p1()));
}

// Two strokes at each corner, along the card's two edges there. Where two
// cards face each other across a gap, their strokes meet on the same line
// and are drawn once.
QList<QLineF> cutMarks(const QList<PlacedCard> &cards)
{
    QList<QLineF> marks;
    for (const PlacedCard &card : cards) {
        const QRectF r = card.rect;
        const struct {
            QPointF corner;
            QPointF across;
            QPointF along;
        } corners[] = {
            {r.topLeft(), {-1, 0}, {0, -1}},
            {r.topRight(), {1, 0}, {0, -1}},
            {r.bottomLeft(), {-1, 0}, {0, 1}},
            {r.bottomRight(), {1, 0}, {0, 1}},
        };
        for (const auto &c : corners) {
            for (QPointF direction : {c.across, c.along}) {
                const QLineF stroke = cutStroke(c.corner, direction, r, cards);
                if (stroke.isNull())
                    continue;
                if (std::none_of(marks.cbegin(), marks.cend(), [&](const QLineF &m) { return sameStroke(m, stroke); }))
                    marks.append(stroke);
            }
        }
    }
    return marks;
}

QString millimetresAsCentimetres(double mm)
{
    return QLocale(QLocale::French).toString(mm / 10, 'g', 3);
}

} // namespace

QString PrintCardSize::caption() const
{
    return QStringLiteral("%1 × %2 cm").arg(millimetresAsCentimetres(width), millimetresAsCentimetres(height));
}

PrintLayout layOutCards(int cardCount, const PaperSheet &paper, const PrintOptions &options)
{
    Q_ASSERT(cardCount > 0);
    Q_ASSERT(options.cardSize >= 0 && options.cardSize < int(printCardSizes.size()));
    const PrintCardSize card = printCardSizes[size_t(options.cardSize)];
    const double margin = std::max(pageMargin, paper.unprintable);
    const QSizeF page = paper.size;

    // The room is the same at the top as at the bottom, where the footer
    // goes, so that the grid is centred and its mirror is itself.
    const double sideInset = margin + cutMarkReach;
    const double endInset = margin + footerHeight + cutMarkReach;
    PrintLayout layout;
    layout.paper = page;
    layout.columns = cellsAcross(page.width() - 2 * sideInset, card.width);
    layout.rows = cellsAcross(page.height() - 2 * endInset, card.height);
    if (layout.columns == 0 || layout.rows == 0)
        throw ERangeError(QStringLiteral("Les cartes de %1 ne tiennent pas sur une feuille de %2 × %3 cm : "
                                         "choisissez des cartes plus petites ou une feuille plus grande.")
                              .arg(card.caption(), millimetresAsCentimetres(page.width()),
                                   millimetresAsCentimetres(page.height())));
    layout.footer = QRectF(margin, page.height() - margin - footerHeight, page.width() - 2 * margin, footerHeight);

    const double gridWidth = layout.columns * card.width + (layout.columns - 1) * cardGap;
    const double gridHeight = layout.rows * card.height + (layout.rows - 1) * cardGap;
    const QPointF gridOrigin((page.width() - gridWidth) / 2, (page.height() - gridHeight) / 2);
    const int perPage = layout.columns * layout.rows;

    for (int first = 0; first < cardCount; first += perPage) {
        PrintPage faces;
        for (int index = first; index < std::min(cardCount, first + perPage); ++index) {
            const int cell = index - first;
            const QPointF at = gridOrigin + QPointF((cell % layout.columns) * (card.width + cardGap),
                                                    (cell / layout.columns) * (card.height + cardGap));
            faces.cards.append({index, QRectF(at, QSizeF(card.width, card.height))});
        }
        faces.cutMarks = cutMarks(faces.cards);
        layout.pages.append(faces);
        if (options.facesOnly)
            continue;
        PrintPage backs;
        backs.side = PrintPage::Side::Backs;
        for (const PlacedCard &face : faces.cards)
            backs.cards.append({face.card, behind(face.rect, page, options.flip)});
        layout.pages.append(backs);
    }
    return layout;
}

QString footerText(const QString &setName, const PrintLayout &layout, int page)
{
    const bool backs = layout.pages.at(page).side == PrintPage::Side::Backs;
    QStringList parts;
    if (!setName.isEmpty())
        parts << setName;
    if (backs)
        parts << QStringLiteral("dos");
    parts << QStringLiteral("page %1 sur %2").arg(page + 1).arg(layout.pages.size());
    QString text = parts.join(QStringLiteral(" — "));
    if (setName.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
