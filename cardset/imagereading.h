#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decoding of picture bytes in one named format, never sniffed from the
// content: a ".png" that holds JPEG data must fail as PNG.

// Pictures larger than this on a side are refused before any pixel memory is
// reserved: a forged header must not make a 200-byte file cost gigabytes.
// Card pictures are 100 x 160. A blank picture compresses a thousandfold, and
// a set's ten entries may all name one stream, so the bound is what ten
// decoded pictures may cost: 16 MB each here, where 10000 a side let a 30 KB
// set hold over a gigabyte of pixels.
inline constexpr int MaxPictureSide = 2048;

// A picture file larger than this is refused before it is read. A 100 x 160
// card takes 64 000 bytes as raw pixels, so even an uncompressed BMP with a
// colour profile stays far below; a link to a device, or a huge file named
// ".png", can no longer fill the memory.
inline constexpr qint64 MaxPictureFileSize = 16 * 1024 * 1024;

// The size the format's header announces, read without decoding pixels.
// Throws EDecodeError when the header is unreadable.
QSize pictureSize(const QByteArray &bytes, const char *format, const QString &origin);

// The decoded pixels, converted once to RGB32, or to premultiplied ARGB when
// the picture has alpha, so that painting never converts. Throws EDecodeError,
// also for a header announcing more than MaxPictureSide on a side.
QImage decodePicture(const QByteArray &bytes, const char *format, const QString &origin);

// Reads a whole picture file, opened as inputfile.h says. Throws EFOpenError
// (also for a FIFO, device or folder), EReadError (also for a file larger
// than MaxPictureFileSize, or when memory runs out).
QByteArray readWholeFile(const QString &fileName);
