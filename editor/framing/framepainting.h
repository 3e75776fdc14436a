#pragma once

#include "framegeometry.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTransform>

class QPainter;

// Rotated-photo pixels -> painter coordinates, for a view that shows the
// card's 100 x 160 pixels on `cardRect`.
QTransform rotatedToView(const FrameGeometry &g, const QRectF &cardRect);

// Paints what the frame shows from the cached preview, so that a drag or a
// zoom step redraws in a few milliseconds: `rotatedPreview` is
// PhotoSource::rotatedPreview(g.rotation()). The card's rectangle is filled
// with `border` where the frame passes the photo. With `aroundCard`, the
// rest of the photo is painted around `cardRect` too, for the dialog to
// dim; otherwise nothing outside `cardRect` is touched.
void paintFrame(QPainter &painter, const QRectF &cardRect, const FrameGeometry &g,
                const QImage &rotatedPreview, QColor border, bool aroundCard);
