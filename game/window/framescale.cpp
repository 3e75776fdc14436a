#include "framescale.h"

#include <algorithm>
#include <cmath>

namespace zelki {

FrameScale FrameScale::fitting(QSize frame, QSize area)
{
    FrameScale scale;
    if (frame.isEmpty() || area.isEmpty())
        return scale;
    scale.m_factor = std::min(qreal(area.width()) / frame.width(), qreal(area.height()) / frame.height());
    const QSizeF shown = QSizeF(frame) * scale.m_factor;
    scale.m_offset = QPoint(int(std::floor((area.width() - shown.width()) / 2)),
                            int(std::floor((area.height() - shown.height()) / 2)));
    return scale;
}

QTransform FrameScale::transform() const
{
    return QTransform::fromTranslate(m_offset.x(), m_offset.y()).scale(m_factor, m_factor);
}

// Floored, not rounded: a pixel of the area belongs to the frame's pixel it
// lies in, so a click one pixel left of a card's scaled edge misses it.
QPoint FrameScale::toFrame(QPointF at) const
{
    return {int(std::floor((at.x() - m_offset.x()) / m_factor)),
            int(std::floor((at.y() - m_offset.y()) / m_factor))};
}

QRect FrameScale::toArea(const QRect &rect) const
{
    return transform().mapRect(QRectF(rect)).toAlignedRect();
}

QPoint FrameScale::toDevice(QPoint at, qreal ratio) const
{
    return {int(std::lround((m_offset.x() + at.x() * m_factor) * ratio)),
            int(std::lround((m_offset.y() + at.y() * m_factor) * ratio))};
}

QSize FrameScale::toDevice(QSize size, qreal ratio) const
{
    return {int(std::lround(size.width() * m_factor * ratio)), int(std::lround(size.height() * m_factor * ratio))};
}

} // namespace zelki
