#include "slotpicture.h"

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

namespace deckwright {

SlotPicture::SlotPicture(int tag, QWidget *parent)
    : QLabel(parent)
    , m_tag(tag)
{
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void SlotPicture::showPicture(const QImage &picture)
{
    setPixmap(QPixmap::fromImage(picture));
}

void SlotPicture::showNothing()
{
    clear();
}

bool SlotPicture::isBlank() const
{
    return pixmap().isNull();
}

void SlotPicture::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a left press and release over the control, as a button has it:
// letting go elsewhere takes the click back.
void SlotPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace deckwright
