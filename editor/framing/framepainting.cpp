/*
 * Lays the preview under the card rectangle by chaining two mappings, preview to rotated photo and
 * rotated photo to view, into the painter's transform.
 */
#include "framepainting.h"

#include "zdkapi.h"

#include <QPainter>

QTransform rotatedToView(const FrameGeometry &g, const QRectF &cardRect)
{
    const QRectF f = g.frame();
    // The frame's corner goes to the origin first, so that scaling leaves it there. At zoom 0.5 on
    // a 200-wide rectangle the scale is 1.
    return QTransform::fromTranslate(-f.left(), -f.top())
        * QTransform::fromScale(g.zoom() * cardRect.width() / cardWidth,
                                g.zoom() * cardRect.height() / cardHeight)
        * QTransform::fromTranslate(cardRect.left(), cardRect.top());
}

void paintFrame(QPainter &painter, const QRectF &cardRect, const FrameGeometry &g,
                const QImage &rotatedPreview, QColor border, bool aroundCard)
{
    painter.save();
    if (!aroundCard)
        painter.setClipRect(cardRect, Qt::IntersectClip);
    // Filled before the transform is set, as cardRect is in the caller's coordinates.
    painter.fillRect(cardRect, border);
    const QSize photo = g.rotatedSize();
    const QTransform previewToRotated =
        QTransform::fromScale(double(photo.width()) / rotatedPreview.width(),
                              double(photo.height()) / rotatedPreview.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Passing true combines with the caller's transform instead of replacing it.
    painter.setWorldTransform(previewToRotated * rotatedToView(g, cardRect), true);
    painter.drawImage(QPointF(0, 0), rotatedPreview);
    painter.restore();
}
