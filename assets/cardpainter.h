#pragma once

#include "ink.h"

#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

// A motif is drawn upright in a box of 100 units centred on the origin
// (-50 to 50 both ways); the card scales it to the room each copy has.
//
// Cards are drawn in card pixels, 100 x 160, on a picture `scale` times
// that size: at 1 the picture a set holds, at sharpScale its sharper
// version, the same drawing with every pixel of it. The sharper one is not
// the source of the other: painting each at its own size keeps the card
// pictures the sets always held.
using MotifPainter = void (*)(QPainter &painter, const Ink &ink);

// A back pattern fills `field`, the card's inner panel; the painter is
// already clipped to it.
using BackPainter = void (*)(QPainter &painter, const QRectF &field);

struct FaceDesign {
    MotifPainter motif;
    QRgb colour;
};

// The face of value v shows v copies of its motif, laid out like the pips
// of a playing card, and the digit v in two opposite corners.
inline constexpr int sharpScale = 6;
QImage paintFace(const FaceDesign &face, int value, int scale = 1); // 1 <= value <= 9
QImage paintBack(BackPainter pattern, int scale = 1);

// A face of the same paper, frame and edge as paintFace's, in `colour`,
// with whatever `content` draws on it in card pixels.
using FaceContent = std::function<void(QPainter &painter, const Ink &ink)>;
QImage paintPlainFace(QRgb colour, const FaceContent &content, int scale = 1);

// Draws one motif centred at `centre`, `size` pixels across.
void paintMotif(QPainter &painter, MotifPainter motif, const Ink &ink, QPointF centre, qreal size);
