#include "photoreader.h"

#include "errors.h"
#include "imagereading.h"
#include "photolimits.h"

#include <QColorSpace>
#include <QPainter>

#include <cmath>
#include <limits>
#include <cstring>

QSize PhotoHeader::orientedSize(QSize storedSize) const
{
    return orientation & QImageIOHandler::TransformationRotate90 ? storedSize.transposed() : storedSize;
}

QTransform PhotoHeader::storedToOriented(QSize storedSize) const
{
    // Qt mirrors and flips first, then turns a quarter clockwise.
    const qreal w = storedSize.width();
    const qreal h = storedSize.height();
    QTransform t;
    if (orientation & QImageIOHandler::TransformationMirror)
        t *= QTransform(-1, 0, 0, 1, w, 0);
    if (orientation & QImageIOHandler::TransformationFlip)
        t *= QTransform(1, 0, 0, -1, 0, h);
    if (orientation & QImageIOHandler::TransformationRotate90)
        t *= QTransform(0, 1, -1, 0, h, 0);
    return t;
}

PhotoHeader readPhotoHeader(const CompletePhoto &photo, const char *format, const QString &name)
{
    StrictReader strict(photo.bytes, format);
    QImageReader &reader = strict.reader();
    reader.setAutoTransform(true);
    PhotoHeader header;
    header.stored = reader.size();
    // A BMP stored top row first says so by a negative height.
    header.stored.setHeight(std::abs(header.stored.height()));
    if (header.stored.isEmpty())
        failDecode(name, photoFormatLabel(format), QStringLiteral("en-tête invalide"));
    const qint64 pixels = qint64(header.stored.width()) * header.stored.height();
    const bool jpeg = std::strcmp(format, "jpeg") == 0;
    const qint64 maxPixels = !jpeg ? maxFullDecodePixels
        : photo.jpegScans > 1      ? maxMultiScanJpegPixels
                                   : std::numeric_limits<qint64>::max();
    if (header.stored.width() > maxPhotoSide || header.stored.height() > maxPhotoSide || pixels > maxPixels) {
        failDecode(name, photoFormatLabel(format),
                  QStringLiteral("l'image est trop grande (%1 x %2 pixels)")
                      .arg(header.stored.width())
                      .arg(header.stored.height()));
    }
    header.orientation = reader.transformation();
    return header;
}

QImage toSrgbRgb32(QImage image)
{
    const QColorSpace space = image.colorSpace();
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        image.setColorSpace(space);
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    image.setColorSpace(QColorSpace());
    if (alpha) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    }
    return image;
}

QImage readPhoto(const QByteArray &bytes, const char *format, const QString &name,
                 const PhotoHeader &header, QRect clip, QSize scaledSize)
{
    StrictReader strict(bytes, format);
    QImageReader &reader = strict.reader();
    reader.setAutoTransform(true);
    QSize decoded = header.stored;
    if (clip.isValid()) {
        reader.setClipRect(clip);
        decoded = clip.size();
    }
    if (scaledSize.isValid()) {
        reader.setScaledSize(scaledSize);
        decoded = scaledSize;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        failDecode(name, photoFormatLabel(format),
                  QStringLiteral("les données de l'image sont illisibles (%1)").arg(reader.errorString()));
    }
    if (image.size() != header.orientedSize(decoded))
        failDecode(name, photoFormatLabel(format), QStringLiteral("l'image n'a pas la taille que son en-tête annonce"));
    return toSrgbRgb32(std::move(image));
}
