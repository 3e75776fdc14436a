#pragma once

// Shared by the framing library's own files; not for callers outside it.
//
// JPEG photos go through libjpeg itself rather than Qt's reader: libjpeg
// says whether it will hold the whole picture's coefficients, reports data
// that ends before the last row (Qt's reader shows grey rows instead),
// reads only the rows and columns a card needs, and can be stopped between
// rows.

#include "photoprogress.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct JpegHeader {
    QSize stored;
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
    // libjpeg keeps every coefficient of the picture, 2 bytes a sample,
    // whatever the scale it is read at: a progressive JPEG, or one whose
    // first scan carries fewer components than the frame.
    bool buffersWholePicture = false;
};

// Reads the header up to the first scan. Throws EDecodeError naming `name`.
JpegHeader readJpegHeader(const QByteArray &bytes, const QString &name);

// The stored-frame `clip` of the picture (all of it when null) decoded at
// eighths / 8 of its size (1 to 8), libjpeg's own reduced read: the sides
// libjpeg gives, each rounded up, and exactly `clip` scaled when its edges
// lie on multiples of 8 / eighths. RGB32, tagged with the file's colour
// profile when `withProfile`, the orientation not applied. nullopt when
// `progress` stopped it. Throws EDecodeError naming `name`, also for data
// that ends before the last row it reads.
std::optional<QImage> readJpeg(const QByteArray &bytes, const QString &name, QRect clip, int eighths,
                               bool withProfile, const PhotoProgress &progress = {});
