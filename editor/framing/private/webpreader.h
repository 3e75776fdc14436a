#pragma once

// Shared by the framing library's own files; not for callers outside it.
//
// WebP photos go through libwebp itself rather than Qt's reader, which
// decodes the whole picture into a buffer of its own and copies it (once
// more for an animation): libwebp writes the part a card or the preview
// needs straight into the picture returned, at the scale asked, and is fed
// the data in slices, so that it can be stopped between them.

#include "photoprogress.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// The size of the canvas. Throws EDecodeError naming `name` when the file's
// chunks do not make a WebP picture.
QSize readWebpSize(const QByteArray &bytes, const QString &name);

// The canvas's `clip` (all of it when null) as its first frame shows it,
// scaled to `scaledSize` (the clip's own size when invalid): ARGB32 with
// straight alpha, where the frame leaves the canvas transparent, tagged
// with the file's colour profile when it has one within
// maxColourProfileSize. A lossy picture's clip must start on even
// coordinates. nullopt when `progress` stopped it. Throws EDecodeError
// naming `name`.
std::optional<QImage> readWebp(const QByteArray &bytes, const QString &name, QRect clip, QSize scaledSize,
                               const PhotoProgress &progress = {});
