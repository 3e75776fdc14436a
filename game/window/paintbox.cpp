#include "paintbox.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelki {

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void PaintBox::paintEvent(QPaintEvent *)
{
    if (!onPaint)
        return;
    QPainter canvas(this);
    onPaint(canvas);
}

// A double click arrives as a press of its own (QWidget's default), so a
// quick second click still reaches onMouseDown.
void PaintBox::mousePressEvent(QMouseEvent *event)
{
    if (onMouseDown)
        onMouseDown(event);
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (onMouseMove)
        onMouseMove(event);
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (onMouseUp)
        onMouseUp(event);
}

} // namespace zelki
