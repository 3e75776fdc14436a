/*
 * Paints sea animals and objects around the origin, y growing downwards. Limbs and line art become
 * filled outlines through strokeOutline, are merged with the solid parts and go to paintSilhouette
 * as one shape. Faces, ribs and highlights follow on top, clipped where they could spill over.
 * Mirrored parts come from a loop over side = -1 and 1.
 */
#include "motifs.h"

#include <QPainter>
#include <QtMath>

namespace Sea {

void fish(QPainter &painter, const Ink &ink)
{
    QPainterPath body;
    // One closed path runs from the nose on the left along the back, round the tail and home along
    // the belly. The lower half repeats the upper with y negated, so a change to one needs the
    // same in the other.
    body.moveTo(-47, 0);
    body.cubicTo(-36, -32, 4, -34, 22, -7);
    body.lineTo(46, -28);
    body.cubicTo(39, -10, 39, 10, 46, 28);
    body.lineTo(22, 7);
    body.cubicTo(4, 34, -36, 32, -47, 0);
    body.closeSubpath();
    paintSilhouette(painter, body, ink);

    QPainterPath gill;
    gill.moveTo(-14, -17);
    gill.quadTo(-6, 0, -14, 17);
    strokeLine(painter, gill, ink.deep(), 3.5);
    paintEye(painter, {-29, -5}, 7);
}

void starfish(QPainter &painter, const Ink &ink)
{
    const QPainterPath core = starPath(5, 44, 19, {0, 4});
    // The stroke adds 5 units all round and rounds the tips; the union with the core fills the
    // ring it would leave by itself.
    paintSilhouette(painter, core.united(strokeOutline(core, 10)), ink);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.light());
    for (int arm = 0; arm < 5; ++arm) {
        // Uses the same angles and the same centre (0, 4) as the star's tips, so the dots run
        // along the arms: the first arm gets them at y = -10 and y = -24.
        const qreal angle = -M_PI / 2 + arm * 2 * M_PI / 5;
        for (qreal radius : {14.0, 28.0})
            painter.drawEllipse(QPointF(radius * qCos(angle), 4 + radius * qSin(angle)), 3.5, 3.5);
    }
    painter.drawEllipse(QPointF(0, 4), 4.5, 4.5);
    painter.restore();
}

void crab(QPainter &painter, const Ink &ink)
{
    QPainterPath limbs;
    for (int side : {-1, 1}) {
        for (int leg = 0; leg < 3; ++leg) {
            limbs.moveTo(side * 20, 10 + leg * 7);
            limbs.lineTo(side * 40, 12 + leg * 9);
            limbs.lineTo(side * 46, 26 + leg * 8);
        }
        limbs.moveTo(side * 16, 0);
        limbs.lineTo(side * 30, -22);
    }
    QPainterPath shape = strokeOutline(limbs, 6).united(ellipsePath({0, 10}, 30, 20));
    for (int side : {-1, 1}) {
        // A disc with a wedge cut out as the open pincer. The wedge's point lies near the disc's
        // centre and its far side beyond the rim, so the cut opens fully at the top.
        const QPainterPath claw = circlePath({side * 31.0, -31}, 14)
                                      .subtracted(polygonPath({{side * 31.0, -30},
                                                               {side * 22.0, -52},
                                                               {side * 46.0, -46}}));
        shape = shape.united(claw);
    }
    QPainterPath stalks;
    stalks.moveTo(-8, -6);
    stalks.lineTo(-10, -18);
    stalks.moveTo(8, -6);
    stalks.lineTo(10, -18);
    paintSilhouette(painter, shape.united(strokeOutline(stalks, 5)), ink);
    paintEye(painter, {-10, -20}, 6);
    paintEye(painter, {10, -20}, 6);

    QPainterPath smile;
    smile.moveTo(-8, 14);
    smile.quadTo(0, 21, 8, 14);
    strokeLine(painter, smile, ink.deep(), 3);
}

void jellyfish(QPainter &painter, const Ink &ink)
{
    QPainterPath dome;
    dome.moveTo(-40, 4);
    // Qt counts arc angles counter-clockwise, so a sweep of -180 from the left end goes over the
    // top, at y = -40, and ends at (40, 4).
    dome.arcTo(QRectF(-40, -40, 80, 88), 180, -180);
    for (int bump = 0; bump < 4; ++bump) {
        // The hem runs back from right to left in four scallops 20 wide, from x = 40 to -40. A
        // control point at y = 16 makes each hang down to y = 10.
        const qreal right = 40 - bump * 20;
        dome.quadTo(right - 10, 16, right - 20, 4);
    }
    dome.closeSubpath();

    QPainterPath tentacles;
    for (int i = 0; i < 5; ++i) {
        const qreal x = -24 + i * 12;
        const qreal sway = i % 2 == 0 ? 7 : -7;
        tentacles.moveTo(x, 8);
        tentacles.cubicTo(x + sway, 20, x - sway, 34, x + sway * 0.5, 48);
    }
    paintSilhouette(painter, dome.united(strokeOutline(tentacles, 5)), ink);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.deep());
    painter.drawEllipse(QPointF(-12, -10), 4, 4.5);
    painter.drawEllipse(QPointF(12, -10), 4, 4.5);
    painter.restore();
    QPainterPath smile;
    smile.moveTo(-7, -1);
    smile.quadTo(0, 5, 7, -1);
    strokeLine(painter, smile, ink.deep(), 3);
}

void sailboat(QPainter &painter, const Ink &ink)
{
    QPainterPath sails;
    sails.moveTo(5, -48);
    sails.quadTo(30, -14, 40, 12);
    sails.lineTo(5, 12);
    sails.closeSubpath();
    sails.moveTo(-5, -36);
    sails.quadTo(-22, -10, -34, 12);
    sails.lineTo(-5, 12);
    sails.closeSubpath();
    QPainterPath mast;
    mast.addRoundedRect(QRectF(-2.5, -50, 5, 70), 2, 2);
    // The mast stands 2.5 units from either sail, and the outlines, reaching 1.75 from each side,
    // close that gap.
    paintSilhouette(painter, sails.united(mast), ink, 3.5);

    const Ink hull(ink.deep().rgb());
    // Painted after the mast to cover its foot, which reaches y = 20, below the deck at 18.
    paintSilhouette(painter, polygonPath({{-46, 18}, {46, 18}, {32, 40}, {-32, 40}}), hull, 3.5);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    for (qreal x : {-16.0, 0.0, 16.0})
        painter.drawEllipse(QPointF(x, 28), 3, 3);
    painter.restore();
}

void whale(QPainter &painter, const Ink &ink)
{
    QPainterPath body;
    body.moveTo(-47, 8);
    body.cubicTo(-47, -24, -8, -30, 16, -12);
    body.cubicTo(22, -7, 27, -10, 30, -18);
    body.lineTo(22, -34);
    body.quadTo(34, -30, 38, -24);
    body.quadTo(44, -34, 50, -38);
    body.cubicTo(50, -24, 44, -12, 38, -6);
    body.cubicTo(26, 16, 6, 28, -18, 28);
    body.cubicTo(-36, 28, -47, 20, -47, 8);
    body.closeSubpath();
    paintSilhouette(painter, body, ink);

    painter.save();
    // The belly's ellipse reaches down to y = 41 but the body only to 28, so the clip cuts it
    // along the underside.
    painter.setClipPath(body);
    painter.setPen(Qt::NoPen);
    QColor belly = ink.light();
    belly.setAlpha(200);
    painter.setBrush(belly);
    painter.drawPath(ellipsePath({-12, 28}, 38, 13));
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The belly has painted over the inner half of the outline, so the outline is drawn once more.
    painter.setPen(ink.edge(4));
    painter.drawPath(body);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1A, 0x1A, 0x1A));
    painter.drawEllipse(QPointF(-31, 2), 3.5, 3.5);
    painter.restore();

    QPainterPath spout;
    spout.moveTo(-18, -27);
    spout.quadTo(-20, -40, -30, -44);
    spout.moveTo(-18, -27);
    spout.lineTo(-18, -47);
    spout.moveTo(-18, -27);
    spout.quadTo(-16, -40, -6, -44);
    strokeLine(painter, spout, ink.deep(), 6);
    // The narrower pale line over the dark one leaves a border of 1.5 units on both sides.
    strokeLine(painter, spout, ink.light(), 3);
}

void turtle(QPainter &painter, const Ink &ink)
{
    QPainterPath limbs = ellipsePath({0, -35}, 10, 12);
    for (int side : {-1, 1}) {
        limbs = limbs.united(ellipsePath({side * 27.0, -19}, 16, 8, side * -35.0));
        limbs = limbs.united(ellipsePath({side * 23.0, 27}, 12, 7, side * 40.0));
    }
    limbs = limbs.united(polygonPath({{-5, 30}, {5, 30}, {0, 44}}));
    // The limbs go under the shell, which hides their inner ends, so they need not meet it
    // exactly.
    paintSilhouette(painter, limbs, Ink(ink.light().rgb()), 3.5);

    const QPainterPath shell = ellipsePath({0, 2}, 27, 31);
    paintSilhouette(painter, shell, ink);

    QPolygonF plate;
    for (int i = 0; i < 6; ++i) {
        const qreal angle = M_PI / 6 + i * M_PI / 3;
        plate << QPointF(11 * qCos(angle), 2 + 12 * qSin(angle));
    }
    QPainterPath pattern;
    pattern.addPolygon(plate);
    pattern.closeSubpath();
    for (const QPointF &corner : plate) {
        pattern.moveTo(corner);
        // Stretches the corner away from the plate's centre (0, 2), hence the 2 taken off and put
        // back: the lowest corner (0, 14) gives a line to (0, 32), just short of the shell's rim
        // at 33.
        pattern.lineTo(QPointF(corner.x() * 2.4, 2 + (corner.y() - 2) * 2.5));
    }
    painter.save();
    painter.setClipPath(shell);
    strokeLine(painter, pattern, ink.deep(), 3);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1A, 0x1A, 0x1A));
    painter.drawEllipse(QPointF(-4.5, -39), 2.2, 2.2);
    painter.drawEllipse(QPointF(4.5, -39), 2.2, 2.2);
    painter.restore();
}

void anchor(QPainter &painter, const Ink &ink)
{
    QPainterPath line;
    line.addEllipse(QPointF(0, -38), 7, 7);
    line.moveTo(-18, -22);
    line.lineTo(18, -22);
    // The shaft starts at y = -31, the lowest point of the ring. Stroked 8 wide, the ring of
    // radius 7 keeps a hole of radius 3.
    line.moveTo(0, -31);
    line.lineTo(0, 40);
    line.moveTo(-33, 12);
    line.cubicTo(-30, 32, -14, 41, 0, 41);
    line.cubicTo(14, 41, 30, 32, 33, 12);
    QPainterPath shape = strokeOutline(line, 8);
    shape = shape.united(polygonPath({{-43, 20}, {-34, 2}, {-24, 18}}));
    shape = shape.united(polygonPath({{43, 20}, {34, 2}, {24, 18}}));
    paintSilhouette(painter, shape, ink, 3.5);
}

void shell(QPainter &painter, const Ink &ink)
{
    const QPointF hinge(0, 36);
    constexpr int ribs = 7;
    constexpr qreal radius = 72, squeeze = 0.64;
    const auto rim = [&](qreal fraction, qreal reach) {
        // Fractions 0 to 1 sweep from 198 to 342 degrees, passing straight up at 0.5, where a
        // reach of 72 gives (0, -36). The squeeze narrows x only.
        const qreal angle = M_PI * (1.1 + 0.8 * fraction);
        return hinge + QPointF(squeeze * reach * qCos(angle), reach * qSin(angle));
    };

    QPainterPath fan;
    fan.moveTo(hinge);
    fan.lineTo(rim(0, radius));
    for (int i = 0; i < ribs - 1; ++i) {
        const qreal from = qreal(i) / (ribs - 1), to = qreal(i + 1) / (ribs - 1);
        // The control point lies 10% further out, halfway between two rim points, so each of the
        // six pieces bulges outwards.
        fan.quadTo(rim((from + to) / 2, radius * 1.1), rim(to, radius));
    }
    fan.closeSubpath();
    const QPainterPath ears = polygonPath({{-17, 30}, {17, 30}, {11, 46}, {-11, 46}});
    paintSilhouette(painter, fan.united(ears), ink);

    QPainterPath lines;
    // Skips the first and last rim points, which lie on the fan's straight sides; the five lines
    // left meet the dips between the scallops.
    for (int i = 1; i < ribs - 1; ++i) {
        lines.moveTo(hinge + QPointF(0, -6));
        lines.lineTo(rim(qreal(i) / (ribs - 1), radius * 0.97));
    }
    painter.save();
    painter.setClipPath(fan);
    strokeLine(painter, lines, ink.deep(), 2.5);
    painter.restore();
}

} // namespace Sea
