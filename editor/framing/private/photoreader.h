#pragma once

// Shared by the framing library's own files; not for callers outside it.

#include "photoformat.h"
#include "photoprogress.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

// What a photo's header says: its size as stored and the turn or mirror its
// orientation tag asks for. A clip rectangle is given in the stored frame,
// before the orientation applies.
struct PhotoHeader {
    QSize stored;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    bool readProfile = true; // as CompletePhoto says

    QSize oriented() const { return orientedSize(stored); }
    QSize orientedSize(QSize storedSize) const;
    // Stored-picture point -> the same point as seen, for a stored picture
    // (or a part of it) of `storedSize`.
    QTransform storedToOriented(QSize storedSize) const;
};

// Reads the header of a photo that completePhoto() passed. Throws
// EDecodeError for an unreadable header or a size beyond the limits of
// photolimits.h.
PhotoHeader readPhotoHeader(const CompletePhoto &photo, const char *format, const QString &name);

// Whether the format is read at a reduced scale and over a clip alone:
// JPEG by libjpeg, WebP by libwebp. The others are decoded whole.
bool readsReduced(const char *format);

// Decodes the stored-frame `clip` of the picture (all of it when null) at
// eighths / 8 of its size (1 to 8), each side rounded up; a format that
// readsReduced() does not is asked for all of it at 8 / 8. The orientation
// is applied and the colours converted to sRGB: RGB32, transparency laid
// over white. nullopt when `progress` stopped it. Throws EDecodeError.
std::optional<QImage> readPhoto(const QByteArray &bytes, const char *format, const QString &name,
                                const PhotoHeader &header, QRect clip = {}, int eighths = 8,
                                const PhotoProgress &progress = {});

// An image in sRGB, RGB32, its transparency laid over white; untagged
// colours are taken as sRGB.
QImage toSrgbRgb32(QImage image);
