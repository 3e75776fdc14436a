/*
 * Holds a card-shaped frame as a zoom and a centre, from which the frame rectangle and the card
 * transforms are worked out on each call. The centre is kept in unturned photo pixels, so code
 * that works along the card's axes maps it through photoToRotated and, when changing it, back
 * again. Changes store the raw value first and clamp afterwards, the zoom before the centre,
 * because the centre's limits depend on the frame's size at that zoom. The bool-returning changes
 * compare with a copy taken beforehand.
 */
#include "framegeometry.h"

#include "zdkapi.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// Photo pixels -> rotated-photo pixels for a photo of `size` turned
// `rotation` quarter turns clockwise.
QTransform photoToRotated(QSize size, int rotation)
{
    const qreal w = size.width();
    const qreal h = size.height();
    switch (rotation) {
    case 1:
        // x' = h - y and y' = x: on a 400 x 300 photo, (0, 0) goes to (300, 0), the top right
        // corner. The shift keeps the turned photo's coordinates from going negative.
        return QTransform(0, 1, -1, 0, h, 0);
    case 2:
        return QTransform(-1, 0, 0, -1, w, h);
    case 3:
        return QTransform(0, -1, 1, 0, 0, w);
    default:
        return {};
    }
}

// Zooms differing by rounding only are the same zoom: a frame at its limit
// must stay "at its limit" after a turn there and back.
bool nearlyAbove(double value, double limit)
{
    return value > limit * (1 + 1e-9);
}

} // namespace

FrameGeometry::FrameGeometry(QSize photoSize)
    : m_photoSize(photoSize)
{
    Q_ASSERT(photoSize.width() >= 1 && photoSize.height() >= 1);
    fill();
}

void FrameGeometry::fill()
{
    m_mode = Mode::Fill;
    m_zoom = fillZoom();
    // The middle is the same point at every rotation, so it needs neither mapping nor clamping.
    m_centre = QPointF(m_photoSize.width() / 2.0, m_photoSize.height() / 2.0);
}

void FrameGeometry::fit()
{
    m_mode = Mode::Fit;
    m_zoom = fitZoom();
    m_centre = QPointF(m_photoSize.width() / 2.0, m_photoSize.height() / 2.0);
}

void FrameGeometry::rotate(int quarterTurns)
{
    // A frame at its widest stays at its widest: after a turn the user
    // expects the whole new fill (or fit), not the old frame's size.
    const bool widest = !nearlyAbove(m_zoom, minZoom());
    // minZoom() depends on the rotation, so the test above has to come before this line. Adding 4
    // keeps negative turns in range: -1 from 0 gives 3.
    m_rotation = ((m_rotation + quarterTurns) % 4 + 4) % 4;
    // Clamping alone would not do: filling from a 400 x 300 photo takes zoom 0.533, but 0.4 once
    // turned, and 0.533 would still be within the limits.
    if (widest)
        m_zoom = minZoom();
    clampZoom();
    clampCentre();
}

QSize FrameGeometry::rotatedSize() const
{
    return m_rotation % 2 ? m_photoSize.transposed() : m_photoSize;
}

double FrameGeometry::fillZoom() const
{
    const QSize r = rotatedSize();
    // The larger ratio leaves no side of the card uncovered; the smaller one, in fitZoom(), leaves
    // no side of the photo cut off.
    return std::max(double(cardWidth) / r.width(), double(cardHeight) / r.height());
}

double FrameGeometry::fitZoom() const
{
    const QSize r = rotatedSize();
    return std::min(double(cardWidth) / r.width(), double(cardHeight) / r.height());
}

double FrameGeometry::minZoom() const
{
    return m_mode == Mode::Fill ? fillZoom() : fitZoom();
}

double FrameGeometry::maxZoom() const
{
    // A 50 x 80 photo needs zoom 2 to fill the card, so in Fill its lowest and highest zoom are
    // both 2.
    return std::max(1.0, fillZoom());
}

bool FrameGeometry::setZoom(double zoom)
{
    const FrameGeometry before = *this;
    m_zoom = zoom;
    clampZoom();
    clampCentre();
    return !(*this == before);
}

bool FrameGeometry::zoomBy(double factor)
{
    Q_ASSERT(factor > 0);
    return setZoom(m_zoom * factor);
}

bool FrameGeometry::panBy(QPointF cardPixels)
{
    const FrameGeometry before = *this;
    const QTransform toRotated = photoToRotated(m_photoSize, m_rotation);
    // The frame moves against the drag, and card pixels are divided by the zoom: 10 to the right
    // at zoom 0.5 moves the centre 20 to the left.
    const QPointF centre = toRotated.map(m_centre) - cardPixels / m_zoom;
    m_centre = toRotated.inverted().map(centre);
    clampCentre();
    return !(*this == before);
}

bool FrameGeometry::moveCentreTo(QPointF photoPoint)
{
    const FrameGeometry before = *this;
    m_centre = photoPoint;
    clampCentre();
    return !(*this == before);
}

void FrameGeometry::clampZoom()
{
    // std::clamp needs ordered limits; they are, as fitZoom() <= fillZoom() <= maxZoom().
    m_zoom = std::clamp(m_zoom, minZoom(), maxZoom());
}

void FrameGeometry::clampCentre()
{
    const QTransform toRotated = photoToRotated(m_photoSize, m_rotation);
    const QSize r = rotatedSize();
    QPointF c = toRotated.map(m_centre);
    const auto clampAxis = [](qreal centre, qreal frameSide, qreal photoSide) {
        // Also keeps std::clamp below from getting crossed limits, which is undefined behaviour.
        if (frameSide >= photoSide)
            return photoSide / 2;
        return std::clamp(centre, frameSide / 2, photoSide - frameSide / 2);
    };
    c.setX(clampAxis(c.x(), cardWidth / m_zoom, r.width()));
    c.setY(clampAxis(c.y(), cardHeight / m_zoom, r.height()));
    m_centre = toRotated.inverted().map(c);
}

QRectF FrameGeometry::frame() const
{
    const QPointF c = photoToRotated(m_photoSize, m_rotation).map(m_centre);
    const QSizeF side(cardWidth / m_zoom, cardHeight / m_zoom);
    return QRectF(c - QPointF(side.width() / 2, side.height() / 2), side);
}

QTransform FrameGeometry::cardToRotated() const
{
    const QRectF f = frame();
    return QTransform(1 / m_zoom, 0, 0, 1 / m_zoom, f.left(), f.top());
}

QTransform FrameGeometry::cardToPhoto() const
{
    // Qt applies the left factor first: card to turned photo, then the turn undone.
    return cardToRotated() * photoToRotated(m_photoSize, m_rotation).inverted();
}

bool FrameGeometry::enlarges() const
{
    return nearlyAbove(m_zoom, 1.0);
}
