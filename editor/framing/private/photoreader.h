#pragma once

// Shared by the framing library's own files; not for callers outside it.

#include "photoformat.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

// What a photo's header says: its size as stored and the turn or mirror its
// orientation tag asks for. Qt's reader takes a scaled size and a clip
// rectangle in the stored frame, before it applies the orientation.
struct PhotoHeader {
    QSize stored;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;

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

// Decodes the picture, or the stored-frame `clip` of it (when valid) at
// `scaledSize` (when valid), with the orientation applied and its colours
// converted to sRGB: RGB32, transparency laid over white. Throws
// EDecodeError.
QImage readPhoto(const QByteArray &bytes, const char *format, const QString &name,
                 const PhotoHeader &header, QRect clip = {}, QSize scaledSize = {});

// An image in sRGB, RGB32, its transparency laid over white; untagged
// colours are taken as sRGB.
QImage toSrgbRgb32(QImage image);
