#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

// Where the card's 100 x 160 frame lies on a photo. A plain value: no
// pixels, no window; the framing dialog turns its input into these calls and
// draws what it reads back.
//
// Three coordinate systems meet here:
// - card pixels: (0, 0) to (100, 160), the card as the game shows it;
// - photo pixels: the photo as it is seen, its orientation tag already
//   applied, (0, 0) to size();
// - rotated-photo pixels: the same photo turned by the user's quarter turns,
//   (0, 0) to rotatedSize().
// Points are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1).
//
// The zoom is card pixels per photo pixel, so the frame covers 100 / zoom x
// 160 / zoom rotated-photo pixels. It never goes past one card pixel per
// photo pixel, except that a photo too small to fill the card is enlarged
// just enough to fill it (enlarges()).
class FrameGeometry {
public:
    // Fill: the frame stays on the photo and the card is all photo.
    // Fit: the whole photo can show, and the frame passes it on the axis
    // where it is larger; the card's border colour fills the rest.
    enum class Mode { Fill, Fit };

    // `photoSize`: the photo's size with its orientation applied, at full
    // resolution (PhotoSource::size()); at least 1 x 1. Starts as fill().
    explicit FrameGeometry(QSize photoSize);

    // The largest card-shaped frame, centred: the zoom is minZoom() of Fill.
    void fill();
    // The whole photo in the frame, centred: the zoom is minZoom() of Fit.
    void fit();
    Mode mode() const { return m_mode; }

    // Turns the photo by quarter turns, +1 clockwise, any integer. The photo
    // point at the frame's centre stays there, the mode is kept, and zoom
    // and position are brought back within the new limits.
    void rotate(int quarterTurns);
    int rotation() const { return m_rotation; } // 0..3 clockwise quarter turns
    QSize photoSize() const { return m_photoSize; }
    QSize rotatedSize() const; // photoSize(), its sides swapped on odd turns

    double zoom() const { return m_zoom; }
    // Fill: the zoom at which the frame just fits in the photo. Fit: the
    // zoom at which the photo just fits in the frame. Never above maxZoom().
    double minZoom() const;
    // 1, or more for a photo that must be enlarged to fill the card.
    double maxZoom() const;
    // Both clamp to [minZoom(), maxZoom()] and keep the frame's centre where
    // it was, then the position is clamped as panBy() says. True when the
    // frame changed.
    bool setZoom(double zoom);
    bool zoomBy(double factor); // factor > 0; 2 shows half as much

    // Moves the photo under the frame as a drag does: what the card shows
    // moves by `cardPixels` (right and down positive). On each axis where
    // the frame is no larger than the photo, the frame stays on the photo;
    // where it is larger (only in Fit), the photo stays centred in it. True
    // when the frame moved.
    bool panBy(QPointF cardPixels);
    // Puts the frame's centre on `photoPoint` (photo pixels), then clamps
    // it as panBy() does. True when the frame moved.
    bool moveCentreTo(QPointF photoPoint);
    // The frame back in the middle of the photo, its zoom kept.
    bool moveToMiddle() { return moveCentreTo(QRectF(QPointF(0, 0), QSizeF(m_photoSize)).center()); }

    // The frame in rotated-photo pixels; in Fit it may pass the photo.
    QRectF frame() const;
    // The frame's centre in photo pixels, for telling where the frame is.
    QPointF centre() const { return m_centre; }

    // Card pixel -> photo pixel (the orientation tag applied, the user's
    // turns undone): where each card pixel takes its colour from.
    QTransform cardToPhoto() const;
    // Card pixel -> rotated-photo pixel.
    QTransform cardToRotated() const;

    // True when the card has more pixels than the photo gives it: the zoom
    // is above 1 and the card is an enlargement.
    bool enlarges() const;

    bool operator==(const FrameGeometry &) const = default;

private:
    double fillZoom() const;
    double fitZoom() const;
    void clampZoom();
    void clampCentre();

    QSize m_photoSize;
    Mode m_mode = Mode::Fill;
    int m_rotation = 0;
    double m_zoom = 1;
    QPointF m_centre; // photo pixels
};
