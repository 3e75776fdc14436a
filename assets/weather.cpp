/*
 * Builds motifs of one or more layers around the origin, y growing downwards, where each layer
 * covers what was painted before it, so the order of the calls is part of the drawing. Main bodies
 * go through paintSilhouette, and details are laid on top with strokeLine or straight on the
 * painter. Code here that sets a pen, brush or clip does so between save() and restore(), so that
 * it does not leak into later drawing.
 */
#include "motifs.h"

#include <QPainter>
#include <QtMath>

namespace Weather {

void sun(QPainter &painter, const Ink &ink)
{
    const QPainterPath rays = starPath(12, 46, 31);
    paintSilhouette(painter, rays.united(strokeOutline(rays, 5)), ink);
    paintSilhouette(painter, circlePath({0, 0}, 27), ink);
}

void lightning(QPainter &painter, const Ink &ink)
{
    const QPainterPath bolt = polygonPath(
        {{10, -48}, {-26, 6}, {-4, 6}, {-16, 48}, {28, -10}, {6, -10}, {22, -48}});
    paintSilhouette(painter, bolt.united(strokeOutline(bolt, 4)), ink);
}

void umbrella(QPainter &painter, const Ink &ink)
{
    QPainterPath handle;
    handle.moveTo(0, -4);
    handle.lineTo(0, 34);
    handle.cubicTo(0, 47, -15, 47, -15, 36);
    // Painted before the canopy, which hides the top end: the handle starts at y = -4 and the
    // middle scallop of the hem rises to -3.
    paintSilhouette(painter, strokeOutline(handle, 6.5), Ink(ink.deep().rgb()), 2.5);

    QPainterPath canopy;
    canopy.moveTo(-47, 2);
    // Angles run counter-clockwise in Qt, so -180 sweeps from the left end over the top to (47,
    // 2), where the hem begins.
    canopy.arcTo(QRectF(-47, -44, 94, 92), 180, -180);
    const qreal span = 94.0 / 3;
    for (int fold = 0; fold < 3; ++fold) {
        // The hem runs back from right to left in three scallops, 47 to 15.67 to -15.67 to -47,
        // ending where the arc began.
        const qreal right = 47 - fold * span;
        canopy.quadTo(right - span / 2, -8, right - span, 2);
    }
    canopy.closeSubpath();
    paintSilhouette(painter, canopy.united(circlePath({0, -44}, 4)), ink);

    QPainterPath ribs;
    // These are the two inner points where scallops meet, x = -15.67 and 15.67; a change to the
    // number of folds must be matched here.
    for (qreal x : {-47 + span, 47 - span}) {
        ribs.moveTo(0, -40);
        ribs.quadTo(x * 0.6, -30, x, 2);
    }
    painter.save();
    painter.setClipPath(canopy);
    strokeLine(painter, ribs, ink.deep(), 2.5);
    painter.restore();
}

void thermometer(QPainter &painter, const Ink &ink)
{
    QPainterPath tube;
    tube.addRoundedRect(QRectF(-14, -48, 28, 74), 14, 14);
    paintSilhouette(painter, tube.united(circlePath({0, 28}, 21)), ink);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(QRectF(-4, -40, 8, 60), 4, 4);
    painter.setBrush(ink.deep());
    // Covers the white channel from y = -14 down, so white shows only from -40 to -14; the disc
    // then hides the lower ends of both.
    painter.drawRoundedRect(QRectF(-4, -14, 8, 40), 4, 4);
    painter.drawEllipse(QPointF(0, 28), 10, 10);
    painter.restore();

    QPainterPath ticks;
    for (int i = 0; i < 5; ++i) {
        ticks.moveTo(7, -36 + i * 10);
        ticks.lineTo(11, -36 + i * 10);
    }
    strokeLine(painter, ticks, ink.deep(), 2.5);
}

void raindrop(QPainter &painter, const Ink &ink)
{
    QPainterPath drop;
    drop.moveTo(0, -48);
    drop.cubicTo(10, -30, 34, -6, 34, 15);
    drop.cubicTo(34, 35, 19, 48, 0, 48);
    drop.cubicTo(-19, 48, -34, 35, -34, 15);
    drop.cubicTo(-34, -6, -10, -30, 0, -48);
    drop.closeSubpath();
    paintSilhouette(painter, drop, ink);

    QPainterPath shine;
    shine.moveTo(-20, 14);
    shine.quadTo(-19, 28, -8, 35);
    strokeLine(painter, shine, QColor(255, 255, 255, 220), 5);
}

void snowflake(QPainter &painter, const Ink &ink)
{
    QPainterPath arms;
    for (int k = 0; k < 6; ++k) {
        // Starts at -90 degrees, which points up because y grows downwards.
        const qreal angle = -M_PI / 2 + k * M_PI / 3;
        const auto along = [angle](qreal reach, qreal turn) {
            return QPointF(reach * qCos(angle + turn), reach * qSin(angle + turn));
        };
        arms.moveTo(0, 0);
        arms.lineTo(along(44, 0));
        for (qreal fork : {22.0, 34.0}) {
            const QPointF base = along(fork, 0);
            // Shorter twigs further out keep the tips behind the arm's end: 34 + 9 * cos 45° is
            // about 40.4, against 44.
            const qreal reach = fork < 30 ? 13 : 9;
            for (int side : {-1, 1}) {
                arms.moveTo(base);
                arms.lineTo(base + QPointF(reach * qCos(angle + side * M_PI / 4),
                                           reach * qSin(angle + side * M_PI / 4)));
            }
        }
    }
    // The arms are bare lines without area, so they are turned into an outline before being joined
    // to the hub.
    paintSilhouette(painter, strokeOutline(arms, 6.5).united(circlePath({0, 0}, 9)), ink, 2.5);
}

void kite(QPainter &painter, const Ink &ink)
{
    QPainterPath tail;
    tail.moveTo(0, 22);
    tail.cubicTo(18, 30, -14, 38, 6, 50);
    strokeLine(painter, tail, ink.deep(), 3);
    // The knots are placed by hand close to the tail's curve and do not follow it if the curve
    // changes.
    for (QPointF knot : {QPointF(4.5, 32), QPointF(1.5, 43)}) {
        const QPainterPath bow =
            polygonPath({knot, knot + QPointF(-9, -5), knot + QPointF(-9, 5)})
                .united(polygonPath({knot, knot + QPointF(9, -5), knot + QPointF(9, 5)}));
        paintSilhouette(painter, bow, ink, 2);
    }

    // Painted after the tail, whose start at y = 22 lies under the sail's lower corner at 24.
    const QPainterPath sail = polygonPath({{0, -50}, {38, -16}, {0, 24}, {-38, -16}});
    paintSilhouette(painter, sail, ink, 4);
    painter.save();
    painter.setClipPath(sail);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 80));
    painter.drawPolygon(QPolygonF({QPointF(0, -50), QPointF(0, -16), QPointF(-38, -16)}));
    painter.drawPolygon(QPolygonF({QPointF(0, 24), QPointF(0, -16), QPointF(38, -16)}));
    painter.restore();

    QPainterPath spars;
    spars.moveTo(0, -47);
    spars.lineTo(0, 21);
    spars.moveTo(-35, -16);
    spars.lineTo(35, -16);
    strokeLine(painter, spars, ink.deep(), 2.5);
}

void moon(QPainter &painter, const Ink &ink)
{
    const QPainterPath crescent =
        circlePath({-4, 0}, 44).subtracted(circlePath({18, -14}, 38));
    paintSilhouette(painter, crescent, ink);
}

void cloud(QPainter &painter, const Ink &ink)
{
    QPainterPath puffs = circlePath({-22, 10}, 18);
    puffs = puffs.united(circlePath({2, -6}, 26));
    puffs = puffs.united(circlePath({26, 10}, 18));
    QPainterPath base;
    // Reaches down to y = 32, below the lowest puff at 28, which gives the cloud its flat
    // underside.
    base.addRoundedRect(QRectF(-42, 6, 84, 26), 13, 13);
    paintSilhouette(painter, puffs.united(base), ink);
}

} // namespace Weather
