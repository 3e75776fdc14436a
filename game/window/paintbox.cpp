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
    QPainter canvas(this);
    emit painting(canvas);
}

// A double click arrives as a press of its own (QWidget's default), so a
// quick second click still reaches mousePressed.
void PaintBox::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event);
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event);
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event);
}

} // namespace zelki
