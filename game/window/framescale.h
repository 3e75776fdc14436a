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
    // The frame fitted into `area` on a screen of `ratio` device pixels to a
    // pixel. `grid` is a point of the frame from which the cards and the
    // gaps between them are whole multiples of 10 pixels (the board's
    // top-left corner): it and they fall on whole device pixels.
    static FrameScale fitting(QSize frame, QSize area, qreal ratio = 1, QPoint grid = {});

    // Pixels of the area to a pixel of the frame.
    qreal factor() const { return m_pixels / m_ratio; }
    bool isIdentity() const { return m_pixels == m_ratio && m_origin.isNull(); }
    // From the frame's coordinates to the area's.
    QTransform transform() const;

    // The frame's pixel drawn on the device pixel at `at`, a point of the
    // area: where a click lands on the classic board, whose hit test then
    // decides.
    QPoint toFrame(QPointF at) const;
    // A rectangle of the frame on the area, grown to whole pixels.
    QRect toArea(const QRect &rect) const;
    // Where the frame's point `at` lies, in device pixels.
    QPoint toDevice(QPoint at) const;
    // How many device pixels the frame's `size` covers.
    QSize toDevice(QSize size) const;

    friend bool operator==(const FrameScale &, const FrameScale &) = default;

private:
    qreal m_ratio = 1;
    qreal m_pixels = 1;  // device pixels to a pixel of the frame
    QPointF m_origin;    // the frame's (0, 0), in device pixels
};

} // namespace zelki
