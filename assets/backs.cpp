/*
 * Five painters for the backs of cards, each given a rectangle in card pixels. They share one
 * order of work: a vertical gradient over the field, a repeating pattern, then a medallion with
 * its emblem, last so that it covers the pattern in the middle. The patterns run past the field's
 * edges and rely on the clip that paintBack sets. Pens and brushes stay changed between steps, so
 * a step that needs its own has to set it; paintBack saves and restores the painter around the
 * whole call.
 */
#include "backs.h"

#include "cardpainter.h"
#include "ink.h"
#include "motifs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <iterator>
#include <random>

namespace {

// Paints the full rectangle, square corners included; the caller's clip rounds them.
void fillGradient(QPainter &painter, const QRectF &field, QRgb top, QRgb bottom)
{
    QLinearGradient gradient(field.topLeft(), field.bottomLeft());
    gradient.setColorAt(0.0, QColor(top));
    gradient.setColorAt(1.0, QColor(bottom));
    painter.fillRect(field, gradient);
}

// A round badge in the middle of a back, holding one emblem.
void medallion(QPainter &painter, QPointF centre, qreal radius, QRgb fill, QRgb rim)
{
    // The halo fades to nothing at 1.6 radii. The disc hides its middle, so what shows is the ring
    // outside, where the white has already dropped to an alpha of about 22.
    QRadialGradient glow(centre, radius * 1.6);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 1.6, radius * 1.6);

    // Moving the gradient's centre up and to the left puts the light there. The far edge of the
    // disc lies about 1.42 radii from that centre, beyond the gradient's 1.3, and so shows the
    // plain fill.
    QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    disc.setColorAt(0.0, mix(QColor(fill), Qt::white, 0.25));
    disc.setColorAt(1.0, QColor(fill));
    painter.setBrush(disc);
    painter.setPen(QPen(QColor(rim), 2.0));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(rim), 0.8));
    painter.drawEllipse(centre, radius - 3.5, radius - 3.5);
}

} // namespace

namespace Backs {

void lattice(QPainter &painter, const QRectF &field)
{
    constexpr QRgb gold = qRgb(0xE8, 0xC0, 0x5A);
    fillGradient(painter, field, qRgb(0x1D, 0x4E, 0x89), qRgb(0x0E, 0x27, 0x4A));

    const QPointF centre = field.center();
    constexpr qreal step = 15;
    QColor line(gold);
    line.setAlpha(110);
    painter.setPen(QPen(line, 0.9));
    // Each origin carries two lines of slope 1.4, one falling and one rising. The origins reach
    // 180 to either side, well over the 98 or so needed to fill the corners of an 89 x 149 field.
    for (qreal k = -12; k <= 12; ++k) {
        const QPointF origin = centre + QPointF(k * step, 0);
        painter.drawLine(origin + QPointF(-200, -200 * 1.4), origin + QPointF(200, 200 * 1.4));
        painter.drawLine(origin + QPointF(-200, 200 * 1.4), origin + QPointF(200, -200 * 1.4));
    }
    // Small dots where the lines cross, then one in the middle of every cell.
    painter.setPen(Qt::NoPen);
    for (int i = -10; i <= 10; ++i) {
        for (int j = -10; j <= 10; ++j) {
            // Lines from origins k and m cross at x = (k + m) * 7.5 and y = (m - k) * 10.5, which
            // is this grid with i = k + m and j = m - k. The factor 0.7 is half the slope of 1.4,
            // so both must change together.
            const QPointF crossing = centre + QPointF(i * step / 2, j * step * 0.7);
            // k + m and m - k are both even or both odd, so crossings have an even i + j and cell
            // centres an odd one. Comparing with 0 also works for negative sums, whose remainder
            // can be -1.
            const bool onLine = (i + j) % 2 == 0;
            painter.setBrush(onLine ? QColor(gold) : QColor(255, 255, 255, 90));
            painter.drawEllipse(crossing, onLine ? 1.4 : 1.0, onLine ? 1.4 : 1.0);
        }
    }

    medallion(painter, centre, 22, qRgb(0x12, 0x34, 0x63), gold);
    const Ink ink(gold);
    paintMotif(painter, Shapes::star, ink, centre, 26);
}

void waves(QPainter &painter, const QRectF &field)
{
    fillGradient(painter, field, qRgb(0x12, 0x7A, 0x8A), qRgb(0x06, 0x3B, 0x52));

    // Rows of overlapping half-rings, the classic pattern of the sea: each
    // row is drawn after the one above so it covers that row's lower half.
    constexpr qreal radius = 11;
    painter.save();
    int row = 0;
    // Rows lie 5.5 apart, half a radius, and go on below the field so that the last visible ones
    // are overlapped like the rest.
    for (qreal y = field.top() - radius; y <= field.bottom() + radius * 2; y += radius * 0.5, ++row) {
        // Odd rows move by half the 22 between discs, so each disc sits over the gap between two
        // in the row above. Starting two radii to the left keeps the edge covered even after this
        // shift.
        const qreal shift = (row % 2) * radius;
        for (qreal x = field.left() - radius * 2 + shift; x <= field.right() + radius * 2; x += radius * 2) {
            const QPointF centre(x, y);
            // Rows outside the field give depths a little beyond 0 and 1: about -0.07 to 1.14 when
            // the field is 149 high.
            const qreal depth = (y - field.top()) / field.height();
            const QColor water = mix(QColor(0x1C, 0x8E, 0x9E), QColor(0x0A, 0x47, 0x62), depth);
            painter.setPen(Qt::NoPen);
            painter.setBrush(water);
            painter.drawEllipse(centre, radius, radius);
            painter.setBrush(Qt::NoBrush);
            for (int ring = 0; ring < 3; ++ring) {
                // The rings have radii 9.8, 6.7 and 3.6, the outermost being the brightest.
                const qreal r = radius - 1.2 - ring * 3.1;
                painter.setPen(QPen(QColor(255, 255, 255, ring == 0 ? 150 : 90), 0.9));
                painter.drawEllipse(centre, r, r);
            }
        }
    }
    painter.restore();

    medallion(painter, field.center(), 21, qRgb(0x05, 0x33, 0x48), qRgb(0xF3, 0xE9, 0xD2));
    paintMotif(painter, Sea::shell, Ink(qRgb(0xF3, 0xE9, 0xD2)), field.center(), 27);
}

void starrySky(QPainter &painter, const QRectF &field)
{
    fillGradient(painter, field, qRgb(0x1A, 0x1D, 0x4E), qRgb(0x3A, 0x3F, 0x8F));

    // A fixed seed, plain integer arithmetic and one draw per statement (the
    // order in which arguments are evaluated differs between compilers) keep
    // the sky the same on every build.
    std::mt19937 twinkle(20260715u);
    // Gives 0 to 0.9999 in steps of 1/10000. The standard fixes the numbers mt19937 yields but not
    // how its distributions turn them into fractions, hence the remainder. Capturing by reference
    // makes each call advance the one generator.
    const auto unit = [&twinkle] { return qreal(twinkle() % 10000) / 10000.0; };

    // One faint star in most cells of a loose grid spreads them evenly
    // without looking ruled.
    painter.setPen(Qt::NoPen);
    constexpr qreal cell = 9.5;
    for (qreal top = field.top(); top < field.bottom(); top += cell) {
        for (qreal left = field.left(); left < field.right(); left += cell) {
            const qreal x = left + unit() * cell;
            const qreal y = top + unit() * cell;
            // All three draws come before the skip, so every cell uses up the same number.
            // Changing the threshold then leaves the other stars where they are, while adding a
            // draw would move nearly all of them.
            const qreal glow = unit();
            if (glow < 0.2)
                continue;
            // With glow from 0.2 to 0.9999, the radius runs from about 0.39 to 1.45 and the alpha
            // below from 123 to 254, within the 255 allowed.
            const qreal size = 0.35 + glow * glow * 1.1;
            painter.setBrush(QColor(255, 250, 230, 90 + int(glow * 165)));
            painter.drawEllipse(QPointF(x, y), size, size);
        }
    }

    // A few brighter four-pointed stars, placed by hand around the badge.
    const QPointF sparkles[] = {{0.20, 0.10}, {0.76, 0.07}, {0.56, 0.21}, {0.13, 0.37},
                                {0.86, 0.36}, {0.24, 0.70}, {0.80, 0.64}, {0.48, 0.84},
                                {0.87, 0.91}, {0.12, 0.93}};
    for (int i = 0; i < int(std::size(sparkles)); ++i) {
        // The positions are fractions of the field: {0.20, 0.10} in an 89 x 149 field lies 17.8
        // from the left and 14.9 from the top.
        const QPointF at(field.left() + sparkles[i].x() * field.width(),
                         field.top() + sparkles[i].y() * field.height());
        const qreal size = i % 3 == 0 ? 4.5 : 3.0;
        QPainterPath sparkle;
        sparkle.moveTo(at + QPointF(0, -size));
        // Using the centre as the control point of all four curves pulls the sides inwards and
        // leaves sharp tips. The last curve ends at the starting point and closes the shape.
        sparkle.quadTo(at, at + QPointF(size, 0));
        sparkle.quadTo(at, at + QPointF(0, size));
        sparkle.quadTo(at, at + QPointF(-size, 0));
        sparkle.quadTo(at, at + QPointF(0, -size));
        painter.setBrush(QColor(0xFF, 0xF4, 0xC8));
        painter.drawPath(sparkle);
    }

    medallion(painter, field.center(), 22, qRgb(0x22, 0x27, 0x63), qRgb(0xF0, 0xE4, 0x42));
    paintMotif(painter, Weather::moon, Ink(qRgb(0xF6, 0xE7, 0x8A)), field.center(), 28);
}

void meadow(QPainter &painter, const QRectF &field)
{
    fillGradient(painter, field, qRgb(0x3C, 0x8D, 0x5A), qRgb(0x1C, 0x52, 0x35));

    // Little four-petalled flowers on a staggered grid, with a dot of pollen
    // between them.
    constexpr qreal step = 16;
    const QPointF centre = field.center();
    painter.setPen(Qt::NoPen);
    for (int row = -6; row <= 6; ++row) {
        for (int column = -4; column <= 4; ++column) {
            // The test is for a remainder other than 0 because -5 % 2 is -1 in C++; comparing with
            // 1 would leave the odd rows above the centre unshifted.
            const QPointF at = centre + QPointF((column + (row % 2 != 0 ? 0.5 : 0)) * step,
                                                row * step * 0.8);
            painter.setBrush(QColor(255, 255, 255, 120));
            for (int petal = 0; petal < 4; ++petal) {
                // Petals point along the diagonals. Their centres are about 3.7 apart and their
                // radius is 2.2, so neighbours overlap and the translucent white is denser there.
                const qreal angle = M_PI / 4 + petal * M_PI / 2;
                painter.drawEllipse(at + QPointF(2.6 * qCos(angle), 2.6 * qSin(angle)), 2.2, 2.2);
            }
            painter.setBrush(QColor(0xF7, 0xE3, 0x7A));
            painter.drawEllipse(at, 1.3, 1.3);
            painter.setBrush(QColor(255, 255, 255, 60));
            // Half a column to the right and, at 0.4 of a step, halfway down to the next row,
            // which lies 0.8 of a step below.
            painter.drawEllipse(at + QPointF(step / 2, step * 0.4), 0.9, 0.9);
        }
    }

    medallion(painter, centre, 22, qRgb(0x1A, 0x4A, 0x30), qRgb(0xF7, 0xE3, 0x7A));
    paintMotif(painter, Garden::flower, Ink(qRgb(0xF4, 0xB6, 0xD2)), centre, 30);
}

void counting(QPainter &painter, const QRectF &field)
{
    fillGradient(painter, field, qRgb(0xD2, 0x5A, 0x2E), qRgb(0x8E, 0x2C, 0x1E));

    // Little dice faces, one to six dots, on a staggered grid: what the
    // cards of the set count.
    constexpr qreal step = 17;
    constexpr qreal half = 5.5;
    const QPointF centre = field.center();
    for (int row = -5; row <= 5; ++row) {
        for (int column = -3; column <= 3; ++column) {
            const QPointF at = centre + QPointF((column + (row % 2 != 0 ? 0.5 : 0)) * step,
                                                row * step * 0.85);
            painter.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
            painter.setBrush(QColor(255, 255, 255, 35));
            painter.drawRoundedRect(QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half)), 1.8, 1.8);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 150));
            // The offsets keep the sum positive, so the remainder is 0 to 5. The top row reads 4,
            // 5, 6, 1, 2, 3, 4 and each row starts three further on, the next one at 1.
            const int dots = 1 + ((row + 6) * 3 + column + 3) % 6;
            const qreal d = half * 0.55;
            // Row n - 1 holds the layout for n dots. Its unlisted places are (0, 0) and are not
            // drawn, since the loop stops at the number of dots.
            const QPointF pips[6][6] = {
                {{0, 0}},
                {{-d, -d}, {d, d}},
                {{-d, -d}, {0, 0}, {d, d}},
                {{-d, -d}, {d, -d}, {-d, d}, {d, d}},
                {{-d, -d}, {d, -d}, {0, 0}, {-d, d}, {d, d}},
                {{-d, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {d, d}},
            };
            for (int pip = 0; pip < dots; ++pip)
                painter.drawEllipse(at + pips[dots - 1][pip], 0.9, 0.9);
        }
    }

    // The badge shows the three first numbers as dots, one row each.
    constexpr QRgb gold = qRgb(0xF7, 0xD8, 0x6A);
    medallion(painter, centre, 22, qRgb(0x7A, 0x22, 0x16), gold);
    const Ink ink(gold);
    for (int row = 0; row < 3; ++row) {
        for (int dot = 0; dot <= row; ++dot) {
            // Dividing by 2.0 centres each row: two dots fall at -4.25 and 4.25, where
            // whole-number division would put them at 0 and 8.5.
            const QPointF at = centre + QPointF((dot - row / 2.0) * 8.5, (row - 1) * 8.5);
            paintSilhouette(painter, circlePath(at, 3.2), ink, 1.0);
        }
    }
}

} // namespace Backs
