#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace zelki {

// The classic window's frame shown on a larger area as one picture: every
// length times one factor, the frame centred, the area around it left to the
// board's colour. While the area is the frame itself it changes nothing, so
// the classic window paints and hit-tests exactly as before.
class FrameScale {
public:
    FrameScale() = default;
    // The largest factor at which `frame` fits in `area`, centred on whole
    // pixels.
    static FrameScale fitting(QSize frame, QSize area);

    qreal factor() const { return m_factor; }
    QPoint offset() const { return m_offset; }
    bool isIdentity() const { return m_factor == 1 && m_offset.isNull(); }
    // From the frame's coordinates to the area's.
    QTransform transform() const;

    // The frame's pixel under a point of the area: where a click lands on
    // the classic board, whose hit test then decides.
    QPoint toFrame(QPointF at) const;
    // A rectangle of the frame on the area, grown to whole pixels.
    QRect toArea(const QRect &rect) const;
    // Where the frame's point `at` lies in device pixels at `ratio`, rounded
    // to a whole pixel so that a picture placed there is copied as it is.
    QPoint toDevice(QPoint at, qreal ratio) const;
    // The size in device pixels at `ratio` of the frame's `size`.
    QSize toDevice(QSize size, qreal ratio) const;

    friend bool operator==(const FrameScale &, const FrameScale &) = default;

private:
    qreal m_factor = 1;
    QPoint m_offset;
};

} // namespace zelki
