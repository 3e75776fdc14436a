/*
 * Builds motifs around the origin in coordinates within about 50 units each way, y growing
 * downwards, so the painter's transform decides place and size. Each function gathers its shape
 * into one path and hands it to paintSilhouette with the caller's ink. Parts are joined with
 * united() first, since parts painted one by one would each be a silhouette of their own.
 */
#include "motifs.h"

#include <QPainter>
#include <QtMath>

namespace {

QPainterPath heartPath(QPointF centre, qreal scale)
{
    const auto at = [&](qreal x, qreal y) { return centre + QPointF(x, y) * scale; };
    QPainterPath path;
    path.moveTo(at(0, -24));
    path.cubicTo(at(10, -48), at(46, -44), at(46, -16));
    path.cubicTo(at(46, 8), at(18, 24), at(0, 44));
    // The left half mirrors the right with x negated and the points in reverse order, so change
    // both together.
    path.cubicTo(at(-18, 24), at(-46, 8), at(-46, -16));
    path.cubicTo(at(-46, -44), at(-10, -48), at(0, -24));
    path.closeSubpath();
    return path;
}

} // namespace

namespace Shapes {

void circle(QPainter &painter, const Ink &ink)
{
    paintSilhouette(painter, circlePath({0, 0}, 43), ink);
}

void square(QPainter &painter, const Ink &ink)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(-38, -38, 76, 76), 8, 8);
    paintSilhouette(painter, path, ink);
}

void triangle(QPainter &painter, const Ink &ink)
{
    // Rounding the tips keeps the three corners from turning to needles
    // at the smallest size.
    const QPainterPath core = polygonPath({{0, -36}, {38, 32}, {-38, 32}});
    paintSilhouette(painter, core.united(strokeOutline(core, 12)), ink);
}

void diamond(QPainter &painter, const Ink &ink)
{
    paintSilhouette(painter, polygonPath({{0, -48}, {34, 0}, {0, 48}, {-34, 0}}), ink);
}

void star(QPainter &painter, const Ink &ink)
{
    const QPainterPath core = starPath(5, 46, 19, {0, 4});
    paintSilhouette(painter, core.united(strokeOutline(core, 4)), ink);
}

void heart(QPainter &painter, const Ink &ink)
{
    paintSilhouette(painter, heartPath({0, 2}, 1.0), ink);
}

void hexagon(QPainter &painter, const Ink &ink)
{
    QPolygonF polygon;
    for (int i = 0; i < 6; ++i) {
        const qreal angle = i * M_PI / 3;
        polygon << QPointF(44 * qCos(angle), 44 * qSin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    // addPolygon leaves the path open; without this the outline would lack the sixth side.
    path.closeSubpath();
    paintSilhouette(painter, path.united(strokeOutline(path, 6)), ink);
}

void plus(QPainter &painter, const Ink &ink)
{
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-44, -14, 88, 28), 7, 7);
    QPainterPath post;
    post.addRoundedRect(QRectF(-14, -44, 28, 88), 7, 7);
    paintSilhouette(painter, bar.united(post), ink);
}

void spade(QPainter &painter, const Ink &ink)
{
    // An upturned heart on a flared stem.
    QTransform flip;
    // The turn is about the origin, so the heart is built there and moved up only afterwards.
    flip.rotate(180);
    QPainterPath blade = flip.map(heartPath({0, 0}, 0.92));
    blade.translate(0, -4);
    QPainterPath stem;
    // The blade's notch ends up at y = 22.08 - 4 = 18.08, so a stem starting at 12 overlaps it and
    // leaves no gap.
    stem.moveTo(0, 12);
    stem.cubicTo(2, 30, 8, 40, 20, 46);
    stem.lineTo(-20, 46);
    stem.cubicTo(-8, 40, -2, 30, 0, 12);
    stem.closeSubpath();
    paintSilhouette(painter, blade.united(stem), ink);
}

} // namespace Shapes
