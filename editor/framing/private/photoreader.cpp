/*
 * Turns photo bytes into an upright sRGB picture in two steps: the header is read and held to the
 * size limits, then the pixels are decoded and normalised. The format string picks the decoder in
 * both steps: libjpeg, libwebp, the PNG decoder, or a strict Qt reader for the rest. The header of
 * the first step feeds the second, which takes from it the stored size, the orientation and
 * whether to read the profile. Each decoder's result passes the same size check, then is oriented,
 * then converted to sRGB over white.
 */
#include "photoreader.h"

#include "errors.h"
#include "imagereading.h"
#include "jpegreader.h"
#include "photolimits.h"
#include "webpreader.h"

#include <QColorSpace>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isFormat(const char *format, const char *name)
{
    return std::strcmp(format, name) == 0;
}

// The side libjpeg and libwebp give a part of `length` pixels read at
// eighths / 8, rounded up.
int scaledSide(qint64 from, qint64 length, int eighths)
{
    // The end is rounded up and the start down, in 64 bits. From 8, length 5 at 3/8: the end is
    // (13 * 3 + 7) / 8 = 5, the start 24 / 8 = 3, so 2 pixels. A start off the multiples of 8 /
    // eighths can give one more than the length alone would.
    const qint64 end = ((from + length) * eighths + 7) / 8;
    return int(end - from * eighths / 8);
}

QImage oriented(QImage image, QImageIOHandler::Transformations orientation)
{
    // A half turn is mirror and flip together, so it is done here; the quarter turn must come
    // after, as storedToOriented() has it.
    if (orientation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image = std::move(image).mirrored(orientation & QImageIOHandler::TransformationMirror,
                                          orientation & QImageIOHandler::TransformationFlip);
    }
    if (orientation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

QSize PhotoHeader::orientedSize(QSize storedSize) const
{
    return orientation & QImageIOHandler::TransformationRotate90 ? storedSize.transposed() : storedSize;
}

QTransform PhotoHeader::storedToOriented(QSize storedSize) const
{
    // Qt mirrors and flips first, then turns a quarter clockwise.
    const qreal w = storedSize.width();
    const qreal h = storedSize.height();
    // Each *= appends a step that applies after those before it. Mirror and flip keep the size, so
    // the turn can still use the stored h: it sends (x, y) to (h - y, x), and in a 400 x 300
    // picture the corner (0, 0) lands on (300, 0).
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
    const QString label = photoFormatLabel(format);
    PhotoHeader header;
    header.readProfile = photo.readProfile;
    // The ceiling for a picture decoded whole; the JPEG branch below replaces it either way.
    qint64 maxPixels = maxFullDecodePixels;
    QString limitText;
    if (isFormat(format, "jpeg")) {
        const JpegHeader jpeg = readJpegHeader(photo.bytes, name);
        header.stored = jpeg.stored;
        header.orientation = jpeg.orientation;
        if (jpeg.buffersWholePicture) {
            maxPixels = maxMultiScanJpegPixels;
            limitText = QStringLiteral(" ; une image JPEG progressive, ou dont chaque passe ne porte qu'une "
                                       "partie des couleurs, se lit en entier et ne peut dépasser %1 millions "
                                       "de pixels")
                            .arg(maxMultiScanJpegPixels / 1'000'000);
        } else {
            // Rows are decoded without holding the whole picture, so only the limit on each side
            // applies.
            maxPixels = std::numeric_limits<qint64>::max();
        }
    } else if (isFormat(format, "webp")) {
        header.stored = readWebpSize(photo.bytes, name);
    } else if (isFormat(format, "png")) {
        header.stored = announcedPictureSize(photo.bytes, PictureFormat::Png);
    } else {
        StrictReader strict(photo.bytes, format);
        header.stored = strict.reader().size();
        // A BMP stored top row first says so by a negative height.
        header.stored.setHeight(std::abs(header.stored.height()));
    }
    // Zero or negative sides stop here, before the pixel count is taken.
    if (!header.stored.isValid() || header.stored.isEmpty())
        failDecode(name, label, QStringLiteral("en-tête invalide"));
    const qint64 pixels = qint64(header.stored.width()) * header.stored.height();
    if (header.stored.width() > maxPhotoSide || header.stored.height() > maxPhotoSide || pixels > maxPixels) {
        failDecode(name, label,
                   QStringLiteral("l'image est trop grande (%1 x %2 pixels)%3")
                       .arg(header.stored.width())
                       .arg(header.stored.height())
                       .arg(limitText));
    }
    return header;
}

bool readsReduced(const char *format)
{
    return isFormat(format, "jpeg") || isFormat(format, "webp");
}

QImage toSrgbRgb32(QImage image)
{
    // Tag and alpha are noted first, since both steer steps that come after the pixel format has
    // changed.
    const QColorSpace space = image.colorSpace();
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    image.setColorSpace(QColorSpace());
    if (alpha) {
        // In place: a second picture of a large photo's size would double
        // what reading it costs.
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                const int a = qAlpha(p);
                // Adding 127 rounds to nearest: c = 100 at a = 128 gives (12800 + 32385 + 127) /
                // 255 = 177. Alpha 0 gives 255, plain white, and alpha 255 gives c back.
                const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                line[x] = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
            }
        }
        // qRgb() left every alpha byte at 255, which is what RGB32 expects, so relabelling is
        // enough and no pixel is copied.
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

std::optional<QImage> readPhoto(const QByteArray &bytes, const char *format, const QString &name,
                                const PhotoHeader &header, QRect clip, int eighths, const PhotoProgress &progress)
{
    Q_ASSERT(eighths >= 1 && eighths <= 8);
    Q_ASSERT(readsReduced(format) || (clip.isNull() && eighths == 8));
    const QString label = photoFormatLabel(format);
    if (clip.isNull())
        clip = QRect(QPoint(0, 0), header.stored);
    // Worked out before decoding: it is the size asked of libwebp and the one every decoder's
    // result is held to below.
    const QSize decoded(scaledSide(clip.left(), clip.width(), eighths), scaledSide(clip.top(), clip.height(), eighths));

    std::optional<QImage> image;
    if (isFormat(format, "jpeg")) {
        image = readJpeg(bytes, name, clip, eighths, header.readProfile, progress);
    } else if (isFormat(format, "webp")) {
        image = readWebp(bytes, name, clip, decoded, progress);
    } else if (isFormat(format, "png")) {
        PngReading reading;
        reading.maxSide = maxPhotoSide;
        reading.maxStreamLength = maxPhotoFileSize;
        reading.boundAncillary = false;
        reading.maxColourProfile = maxColourProfileSize;
        reading.progress = progress;
        image = decodePng(bytes, name, reading);
    } else {
        StrictReader strict(bytes, format, progress);
        image = strict.reader().read();
        // Qt's BMP reader goes on over rows it could not read.
        if (strict.wasStopped())
            return std::nullopt;
        if (image->isNull())
            failDecode(name, label, QStringLiteral("les données de l'image sont corrompues"));
    }
    if (!image)
        return std::nullopt;
    // Callers map clip coordinates by the header's size, so a picture of any other size is refused
    // rather than returned misaligned.
    if (image->size() != decoded)
        failDecode(name, label, QStringLiteral("l'image n'a pas la taille que son en-tête annonce"));
    return toSrgbRgb32(oriented(std::move(*image), header.orientation));
}
