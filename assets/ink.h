#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

class QPainter;

// Okabe and Ito's colours, which stay apart for the common kinds of colour
// blindness, with the grey usually paired with them: nine hues for nine faces.
namespace Palette {
inline constexpr QRgb Orange = qRgb(0xE6, 0x9F, 0x00);
inline constexpr QRgb SkyBlue = qRgb(0x56, 0xB4, 0xE9);
inline constexpr QRgb BluishGreen = qRgb(0x00, 0x9E, 0x73);
inline constexpr QRgb Yellow = qRgb(0xF0, 0xE4, 0x42);
inline constexpr QRgb Blue = qRgb(0x00, 0x72, 0xB2);
inline constexpr QRgb Vermillion = qRgb(0xD5, 0x5E, 0x00);
inline constexpr QRgb ReddishPurple = qRgb(0xCC, 0x79, 0xA7);
inline constexpr QRgb Grey = qRgb(0x99, 0x99, 0x99);
// Pure black would leave a gradient nowhere to go.
inline constexpr QRgb Black = qRgb(0x2B, 0x2B, 0x30);

// The game's background, showing through the rounded corners of every card.
inline constexpr QRgb Board = qRgb(116, 84, 156);
}

QColor mix(const QColor &from, const QColor &to, qreal amount);

// The shades of one motif colour: a body lit from the top left, a deep
// outline that keeps even the yellow readable on a pale card.
class Ink {
public:
    explicit Ink(QRgb base) : m_base(base) {}

    QColor base() const { return m_base; }
    QColor light() const { return mix(m_base, Qt::white, 0.45); }
    QColor deep() const { return mix(m_base, Qt::black, 0.5); }

    QBrush body(const QRectF &box) const;
    QPen edge(qreal width) const;

private:
    QColor m_base;
};

// Fills a silhouette with the ink's body, outlines it and adds a soft gloss
// on its upper part.
void paintSilhouette(QPainter &painter, const QPainterPath &shape, const Ink &ink,
                     qreal edgeWidth = 4.0);

// A white eye with a dark pupil looking ahead.
void paintEye(QPainter &painter, QPointF at, qreal radius);

// Draws a line of detail (a gill, a rib) with round ends.
void strokeLine(QPainter &painter, const QPainterPath &line, const QColor &colour, qreal width);

// The outline of a stroked line, so line art can be filled and edged like
// any other silhouette.
QPainterPath strokeOutline(const QPainterPath &line, qreal width,
                           Qt::PenCapStyle cap = Qt::RoundCap,
                           Qt::PenJoinStyle join = Qt::RoundJoin);

QPainterPath circlePath(QPointF centre, qreal radius);
// An ellipse with radii rx and ry, turned by `degrees` about its centre.
QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry, qreal degrees = 0);
QPainterPath polygonPath(std::initializer_list<QPointF> points);
// A star of `points` tips, the first one straight up.
QPainterPath starPath(int points, qreal outer, qreal inner, QPointF centre = {});
