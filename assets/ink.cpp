/*
 * Turns paths and one base colour into shaded, outlined pictures. The path helpers build shapes in
 * the painter's own units, and callers may merge these before passing them on. paintSilhouette
 * then fills the result with Ink::body, adds the gloss and draws Ink::edge on top. The painting
 * functions restore the painter's state before they return.
 */
#include "ink.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

// Blends each channel in a straight line: 0 gives `from`, 1 gives `to`. The amount is not clamped,
// and the result is opaque whatever alpha the inputs had.
QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    const auto blend = [amount](qreal a, qreal b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(float(blend(from.redF(), to.redF())),
                            float(blend(from.greenF(), to.greenF())),
                            float(blend(from.blueF(), to.blueF())));
}

QBrush Ink::body(const QRectF &box) const
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, mix(m_base, Qt::white, 0.35));
    gradient.setColorAt(0.5, m_base);
    gradient.setColorAt(1.0, mix(m_base, Qt::black, 0.18));
    return gradient;
}

QPen Ink::edge(qreal width) const
{
    QPen pen(deep(), width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void paintSilhouette(QPainter &painter, const QPainterPath &shape, const Ink &ink, qreal edgeWidth)
{
    const QRectF box = shape.boundingRect();
    painter.save();
    painter.setPen(Qt::NoPen);
    // The gradient spans the shape's own bounding box, so parts painted separately are each lit
    // from their own top left corner.
    painter.setBrush(ink.body(box));
    painter.drawPath(shape);

    // The gloss is a pale ellipse over the top left, kept inside the shape.
    painter.setClipPath(shape, Qt::IntersectClip);
    QRadialGradient gloss(box.left() + box.width() * 0.32, box.top() + box.height() * 0.22,
                          qMax(box.width(), box.height()) * 0.5);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawRect(box);
    painter.restore();

    // The clip had to go first: the pen is centred on the path, and its outer half would be cut
    // away.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ink.edge(edgeWidth));
    painter.drawPath(shape);
    painter.restore();
}

void paintEye(QPainter &painter, QPointF at, qreal radius)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, radius, radius);
    painter.setBrush(QColor(0x1A, 0x1A, 0x1A));
    // The pupil reaches 0.15 + 0.55 = 0.7 of the radius, so it stays within the white.
    painter.drawEllipse(at + QPointF(radius * 0.15, 0), radius * 0.55, radius * 0.55);
    painter.restore();
}

void strokeLine(QPainter &painter, const QPainterPath &line, const QColor &colour, qreal width)
{
    painter.save();
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.restore();
}

QPainterPath strokeOutline(const QPainterPath &line, qreal width, Qt::PenCapStyle cap,
                           Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // A raw stroke can overlap itself where lines cross or bend; simplified() removes those
    // overlaps, which would otherwise show as edges inside the shape.
    return stroker.createStroke(line).simplified();
}

QPainterPath circlePath(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry, qreal degrees)
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    QTransform place;
    // The call made last acts on the points first: the ellipse turns about the origin and is then
    // moved to its centre. The other order would swing it round the origin.
    place.translate(centre.x(), centre.y());
    place.rotate(degrees);
    return place.map(path);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath starPath(int points, qreal outer, qreal inner, QPointF centre)
{
    QPolygonF polygon;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, half a tip's spacing apart: with 5 points the corners fall
        // at -90, -54, -18 degrees and so on.
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const qreal radius = i % 2 == 0 ? outer : inner;
        polygon << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}
