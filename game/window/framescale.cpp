#include "framescale.h"

#include <algorithm>
#include <cmath>

namespace zelki {

namespace {

// Against a product such as 12 x 4.1 landing a hair under a whole number.
constexpr qreal nudge = 1e-6;

} // namespace

// The factor is taken in tenths of a device pixel, a little short of the
// largest that fits: then every card is the same number of device pixels
// wide and high, every gap between them too, and each card's edges are whole
// device pixels, so the board is as regular as the classic one and a click
// lands on the classic pixel that was drawn where it fell. At twice the classic size or more
// the frame loses at most a twentieth of its size to this.
FrameScale FrameScale::fitting(QSize frame, QSize area, qreal ratio, QPoint grid)
{
    FrameScale scale;
    scale.m_ratio = ratio;
    scale.m_pixels = ratio;
    if (frame.isEmpty() || area.isEmpty() || area == frame)
        return scale;
    const qreal exact = std::min(qreal(area.width()) / frame.width(), qreal(area.height()) / frame.height()) * ratio;
    scale.m_pixels = std::max(qreal(1), std::floor(exact * 10 + nudge)) / 10;
    const auto origin = [&](int areaLength, int frameLength, int gridAt) {
        const qreal centred = (areaLength * ratio - frameLength * scale.m_pixels) / 2;
        return std::floor(centred + gridAt * scale.m_pixels + nudge) - gridAt * scale.m_pixels;
    };
    scale.m_origin = QPointF(origin(area.width(), frame.width(), grid.x()),
                             origin(area.height(), frame.height(), grid.y()));
    return scale;
}

QTransform FrameScale::transform() const
{
    return QTransform::fromTranslate(m_origin.x() / m_ratio, m_origin.y() / m_ratio).scale(factor(), factor());
}

// Pictures are placed by rounding (toDevice), so a device pixel shows the
// frame's pixel under its centre.
QPoint FrameScale::toFrame(QPointF at) const
{
    return {int(std::floor(((at.x() * m_ratio + 0.5) - m_origin.x()) / m_pixels)),
            int(std::floor(((at.y() * m_ratio + 0.5) - m_origin.y()) / m_pixels))};
}

QRect FrameScale::toArea(const QRect &rect) const
{
    return transform().mapRect(QRectF(rect)).toAlignedRect();
}

QPoint FrameScale::toDevice(QPoint at) const
{
    return {int(std::lround(m_origin.x() + at.x() * m_pixels)), int(std::lround(m_origin.y() + at.y() * m_pixels))};
}

QSize FrameScale::toDevice(QSize size) const
{
    return {int(std::lround(size.width() * m_pixels)), int(std::lround(size.height() * m_pixels))};
}

} // namespace zelki
