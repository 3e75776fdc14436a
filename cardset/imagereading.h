#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decoding of picture bytes in one named format ("bmp", "jpeg" or "png"),
// never sniffed from the content: a ".png" that holds JPEG data must fail as
// PNG.
//
// What decoding may cost is bounded whatever the bytes claim, so that no
// picture makes the library hold much more than its own pixels: the limits
// below, and a PNG stream of at most MaxCardsSetEntrySize bytes (zdkapi.h),
// are the only ones, shared by the import, the set loader and the editor's
// preview.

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

// Ancillary PNG chunks (texts, colour profiles, EXIF, anything unknown) are
// never decoded: the pixels need none of them but tRNS. They are kept in the
// stream as they came, but only up to this many bytes in all, so that
// compressed texts cannot hide a bomb and the stream stays a picture.
inline constexpr qint64 MaxPngAncillaryBytes = 256 * 1024;

// Compressed image data after a PNG's last row is never inflated, and a
// stream that holds more than this much of it is refused. An encoder leaves
// a few bytes there, the end of the compressed stream; a kilobyte of zeros
// compressed there stands for a megabyte, so a stream that fits in a set's
// entry could hold a gigabyte after its picture.
inline constexpr qint64 MaxPngDataPastRows = 16 * 1024;

// Whether a decoded picture keeps its transparency. Dropping it keeps each
// pixel's colour, also where it was fully transparent, so that a picture
// stored without transparency shows what its file held.
enum class Transparency { Keep, Drop };

// The picture's pixels as RGB32 with full alpha. From straight alpha each
// pixel keeps its colour, also where it was fully transparent.
QImage withoutTransparency(QImage image);

// The format that a picture file's extension selects: "bmp", "jpeg" or
// "png"; nullptr for any other. The extension is the text from the last dot,
// unless a path separator follows it, compared after lower-casing A to Z.
const char *pictureFormatForName(const QString &fileName);

// The size the format's header announces, read without decoding pixels.
// Throws EDecodeError when the header is unreadable.
QSize pictureSize(const QByteArray &bytes, const char *format, const QString &origin);
// The same, or an invalid size when the header is unreadable, as it may be
// in the first bytes of a file read only in part.
QSize announcedPictureSize(const QByteArray &bytes, const char *format);

// The decoded pixels: RGB32, or premultiplied ARGB when transparency is kept
// and the picture has some, so that painting never converts. Throws
// EDecodeError for anything that is not one complete picture: a header
// announcing more than MaxPictureSide on a side, data that ends before the
// last pixel, PNG chunks beyond the budgets above.
QImage decodePicture(const QByteArray &bytes, const char *format, const QString &origin,
                     Transparency transparency = Transparency::Keep);

// A PNG data stream decoded, with the length of its complete stream: the
// signature and chunks up to and including IEND. Bytes after IEND are no
// part of the picture. Clean when the stream holds only the chunks a card
// keeps (IHDR, PLTE, tRNS, IDAT, IEND and pHYs, see pngdecoding.cpp), and
// libpng found nothing to say about it: no bad CRC, no wrong checksum, no
// compressed data after the last row. Throws EDecodeError as decodePicture
// does.
struct DecodedPng {
    QImage image;
    qsizetype streamLength = 0;
    bool isClean = false;
};
DecodedPng decodePngStream(const QByteArray &bytes, const QString &origin);

// The length of the PNG stream at the start of `bytes`, up to and including
// IEND, found from the chunks' lengths alone; 0 when there is none.
qsizetype pngStreamLength(const QByteArray &bytes);

// A picture file read and decoded under the same limits, its format chosen
// by its extension; for showing a picture before it is chosen. Throws
// EFOpenError, EReadError, EDecodeError (also for an unsupported extension).
QImage decodePictureFile(const QString &fileName);

// Reads a whole picture file, opened as inputfile.h says. Throws EFOpenError
// (also for a FIFO, device or folder), EReadError (also for a file larger
// than MaxPictureFileSize, or when memory runs out).
QByteArray readWholeFile(const QString &fileName);
