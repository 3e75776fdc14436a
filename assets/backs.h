#pragma once

#include <QRectF>

class QPainter;

// The pattern of each set's card back, drawn into the back's inner panel.
namespace Backs {
void lattice(QPainter &painter, const QRectF &field);
void waves(QPainter &painter, const QRectF &field);
void starrySky(QPainter &painter, const QRectF &field);
void meadow(QPainter &painter, const QRectF &field);
void counting(QPainter &painter, const QRectF &field);
}
