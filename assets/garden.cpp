/*
 * Paints garden animals and objects around the origin, with y growing downwards, so the top of a
 * picture has negative y. A motif merges touching parts with united() and hands the path to
 * paintSilhouette, which gives it one fill, gloss and outline. Later painting covers earlier, so
 * the order of calls decides what lies in front. Clips, pens and brushes change only between
 * save() and restore(), which leaves the caller's painter as it was.
 */
#include "motifs.h"

#include <QPainter>
#include <QtMath>

namespace {

// Dark parts (heads, spots, stripes) share one near-black so that they read
// as the same material on every insect.
const Ink &shadow()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Ink ink(Palette::Black);
    return ink;
}

void fillPlain(QPainter &painter, const QPainterPath &shape, const QColor &colour)
{
    // Saving keeps the caller's clip in force, so a bee's stripes are still cut at its body; only
    // pen and brush change here.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(shape);
    painter.restore();
}

} // namespace

namespace Garden {

void flower(QPainter &painter, const Ink &ink)
{
    QPainterPath petals;
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and goes clockwise: -90, -18, 54, 126, 198. The same angle turns the
        // ellipse, so its long radius points outwards and a petal ends 25 + 21 = 46 units from (0,
        // 2).
        const qreal degrees = -90 + i * 72;
        const qreal angle = qDegreesToRadians(degrees);
        petals = petals.united(
            ellipsePath({25 * qCos(angle), 2 + 25 * qSin(angle)}, 21, 17, degrees));
    }
    paintSilhouette(painter, petals, ink);
    paintSilhouette(painter, circlePath({0, 2}, 14), Ink(qRgb(0xF7, 0xE3, 0x7A)), 3);
}

void ladybird(QPainter &painter, const Ink &ink)
{
    QPainterPath antennae;
    antennae.moveTo(-6, -36);
    antennae.quadTo(-10, -46, -20, -48);
    antennae.moveTo(6, -36);
    antennae.quadTo(10, -46, 20, -48);
    strokeLine(painter, antennae, shadow().base(), 3);
    paintSilhouette(painter, circlePath({0, -30}, 15), shadow(), 3);

    const QPainterPath shell = circlePath({0, 8}, 38);
    paintSilhouette(painter, shell, ink);
    painter.save();
    // This replaces the clip until restore(). It trims the parting's round end, which would reach
    // y = 47.5 while the shell stops at 46.
    painter.setClipPath(shell);
    for (QPointF spot : {QPointF(-17, -8), QPointF(17, -8), QPointF(-22, 16), QPointF(22, 16),
                         QPointF(-10, 34), QPointF(10, 34)})
        fillPlain(painter, circlePath(spot, 7.5), shadow().base());
    QPainterPath parting;
    parting.moveTo(0, -28);
    parting.lineTo(0, 46);
    strokeLine(painter, parting, shadow().base(), 3);
    painter.restore();
    paintEye(painter, {-7, -33}, 3.5);
    paintEye(painter, {7, -33}, 3.5);
}

void leaf(QPainter &painter, const Ink &ink)
{
    QPainterPath blade;
    blade.moveTo(-30, 32);
    blade.cubicTo(-44, -8, -4, -44, 42, -44);
    blade.cubicTo(42, -2, 12, 40, -30, 32);
    blade.closeSubpath();
    QPainterPath stem;
    stem.moveTo(-30, 32);
    stem.lineTo(-44, 46);
    // Merging the stem first gives one outline round both, with no line across the joint.
    paintSilhouette(painter, blade.united(strokeOutline(stem, 6)), ink);

    QPainterPath veins;
    veins.moveTo(-30, 32);
    veins.quadTo(4, 0, 36, -38);
    for (qreal t : {-16.0, -2.0, 12.0}) {
        // Two side veins leave one point: for t = -16 that is (-16, 24), with ends at (-26, 2) and
        // (0, 28). The clip below cuts whatever leaves the blade.
        veins.moveTo(t, t * -0.75 + 12);
        veins.lineTo(t - 10, t * -0.75 - 10);
        veins.moveTo(t, t * -0.75 + 12);
        veins.lineTo(t + 16, t * -0.75 + 16);
    }
    painter.save();
    painter.setClipPath(blade);
    strokeLine(painter, veins, ink.deep(), 2.5);
    painter.restore();
}

void bee(QPainter &painter, const Ink &ink)
{
    QPainterPath wings = ellipsePath({-6, -24}, 12, 18, -20).united(ellipsePath({12, -24}, 12, 18, 20));
    paintSilhouette(painter, wings, Ink(qRgb(0xE4, 0xF1, 0xF8)), 3);

    const QPainterPath body = ellipsePath({2, 10}, 38, 24);
    const QPainterPath sting = polygonPath({{38, 6}, {50, 10}, {38, 14}});
    paintSilhouette(painter, body.united(sting), ink);
    painter.save();
    painter.setClipPath(body);
    for (qreal x : {-4.0, 16.0})
        fillPlain(painter, ellipsePath({x, 10}, 6, 30, 8), shadow().base());
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The stripes have covered the inner half of the body's outline, so it is drawn again at
    // paintSilhouette's default width of 4. This also draws the line between body and sting, which
    // the merged shape lacks.
    painter.setPen(ink.edge(4));
    painter.drawPath(body);
    painter.restore();
    paintEye(painter, {-24, 4}, 5);
}

void snail(QPainter &painter, const Ink &ink)
{
    QPainterPath foot;
    foot.addRoundedRect(QRectF(-46, 22, 92, 18), 9, 9);
    QPainterPath tentacles;
    tentacles.moveTo(-38, 10);
    tentacles.lineTo(-46, -16);
    tentacles.moveTo(-32, 10);
    tentacles.lineTo(-28, -16);
    const QPainterPath body =
        foot.united(ellipsePath({-35, 14}, 10, 16)).united(strokeOutline(tentacles, 4.5));
    // A new ink made from the pale shade also derives its outline from it, so the body's edge is
    // paler than the shell's.
    paintSilhouette(painter, body, Ink(ink.light().rgb()), 3);
    paintEye(painter, {-46, -17}, 4);
    paintEye(painter, {-28, -17}, 4);

    const QPainterPath shell = circlePath({8, -4}, 30);
    paintSilhouette(painter, shell, ink);
    QPainterPath spiral;
    const QPointF centre(10, -2);
    spiral.moveTo(centre);
    for (int step = 1; step <= 60; ++step) {
        const qreal angle = step * 0.2;
        // The last step has angle 12, almost two turns, and radius 25.2. With half the line's
        // width and the 2.8 between the two centres that makes just under 30, the shell's radius,
        // so no clip is needed.
        const qreal radius = step * 0.42;
        spiral.lineTo(centre + QPointF(radius * qCos(angle), radius * qSin(angle)));
    }
    strokeLine(painter, spiral, ink.deep(), 3.5);
}

void butterfly(QPainter &painter, const Ink &ink)
{
    QPainterPath wings;
    for (int side : {-1, 1}) {
        // Multiplying both x and the turn by side makes the left wings true mirror images of the
        // right.
        wings = wings.united(ellipsePath({side * 23.0, -14}, 23, 19, side * -30.0));
        wings = wings.united(ellipsePath({side * 18.0, 20}, 15, 17, side * 25.0));
    }
    paintSilhouette(painter, wings, ink);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.light());
    for (int side : {-1, 1}) {
        painter.drawEllipse(QPointF(side * 28.0, -16), 7, 7);
        painter.drawEllipse(QPointF(side * 18.0, 22), 5, 5);
    }
    painter.restore();

    QPainterPath feelers;
    feelers.moveTo(-2, -30);
    feelers.quadTo(-6, -44, -16, -46);
    feelers.moveTo(2, -30);
    feelers.quadTo(6, -44, 16, -46);
    strokeLine(painter, feelers, shadow().base(), 3);
    QPainterPath body;
    body.addRoundedRect(QRectF(-5, -32, 10, 64), 5, 5);
    // Painted last to hide the feelers' lower ends and the narrow gap between the left and right
    // wings.
    paintSilhouette(painter, body, shadow(), 2.5);
}

void bird(QPainter &painter, const Ink &ink)
{
    QPainterPath legs;
    legs.moveTo(-4, 30);
    legs.lineTo(-8, 46);
    legs.moveTo(8, 30);
    legs.lineTo(6, 46);
    strokeLine(painter, legs, QColor(0xE6, 0x9F, 0x00).darker(140), 3.5);

    const QPainterPath beak = polygonPath({{36, -20}, {50, -14}, {36, -8}});
    // Goes before the body: the head reaches x = 39 and hides the beak's base at x = 36.
    paintSilhouette(painter, beak, Ink(Palette::Orange), 2.5);

    QPainterPath body = ellipsePath({0, 8}, 32, 25).united(circlePath({22, -14}, 17));
    body = body.united(polygonPath({{-24, -2}, {-50, -22}, {-44, 8}, {-24, 16}}));
    paintSilhouette(painter, body, ink);

    QPainterPath wing;
    wing.moveTo(-18, 0);
    wing.cubicTo(-4, -10, 16, 2, 14, 14);
    wing.cubicTo(4, 24, -16, 18, -18, 0);
    // Halving the base and then brightening by 1.3 gives about 65% of its brightness, so the wing
    // stands out darker than the body.
    paintSilhouette(painter, wing, Ink(ink.deep().lighter(130).rgb()), 2.5);
    paintEye(painter, {26, -18}, 4.5);
}

void wateringCan(QPainter &painter, const Ink &ink)
{
    // Drawn a little large, then brought back inside the box with its spray.
    painter.save();
    painter.scale(0.86, 0.86);
    // The shift is in scaled units: a point (x, y) lands at 0.86 * (x - 3, y + 4). The drop at
    // (56, -26) comes to about (45.6, -18.9), inside the box.
    painter.translate(-3, 4);
    QPainterPath handles;
    handles.moveTo(-26, -4);
    handles.cubicTo(-52, -6, -50, 30, -28, 28);
    handles.moveTo(-18, -16);
    handles.quadTo(-2, -42, 16, -16);
    QPainterPath spout;
    spout.moveTo(22, 22);
    spout.lineTo(42, -18);
    QPainterPath shape = strokeOutline(handles, 7).united(strokeOutline(spout, 9));
    shape = shape.united(ellipsePath({43, -20}, 6, 9, 28));

    QPainterPath can;
    can.moveTo(-24, -16);
    can.lineTo(24, -16);
    can.lineTo(28, 38);
    can.lineTo(-28, 38);
    can.closeSubpath();
    // The stroke alone would be a hollow ring. Joined to the can it widens it by 3 units and
    // rounds its corners, while `can` itself stays unwidened for the clip below.
    shape = shape.united(can.united(strokeOutline(can, 6)));
    paintSilhouette(painter, shape, ink);

    QPainterPath band;
    band.moveTo(-27, 6);
    band.lineTo(27, 6);
    painter.save();
    painter.setClipPath(can);
    strokeLine(painter, band, ink.light(), 4);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.light());
    for (QPointF drop : {QPointF(50, -34), QPointF(42, -40), QPointF(56, -26)})
        painter.drawEllipse(drop, 2.5, 3.2);
    painter.restore();
    painter.restore();
}

void ant(QPainter &painter, const Ink &ink)
{
    QPainterPath limbs;
    for (int leg = 0; leg < 3; ++leg) {
        const qreal x = -12 + leg * 7;
        limbs.moveTo(x, 2);
        // The offsets grow with leg, so the feet spread: the first leg runs from (-12, 2) to (-28,
        // 36), the last from (2, 2) to (10, 36).
        limbs.lineTo(x - 10 + leg * 8, 20);
        limbs.lineTo(x - 16 + leg * 12, 36);
    }
    limbs.moveTo(-36, -12);
    limbs.quadTo(-42, -30, -32, -40);
    limbs.moveTo(-32, -14);
    limbs.quadTo(-28, -30, -18, -36);
    QPainterPath shape = strokeOutline(limbs, 4);
    shape = shape.united(circlePath({-32, -6}, 13));
    shape = shape.united(ellipsePath({-8, 0}, 11, 9));
    shape = shape.united(ellipsePath({22, 6}, 23, 17, 12));
    paintSilhouette(painter, shape, ink, 3);
    paintEye(painter, {-36, -9}, 3.5);
}

} // namespace Garden
