#pragma once

#include "cardsetlimits.h"
#include "picturechecks.h"
#include "pngreading.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// Decoding of picture bytes in one named format, never sniffed from the
// content: a ".png" that holds JPEG data must fail as PNG. What decoding
// may cost is bounded by cardsetlimits.h alone.

enum class PictureFormat { Bmp, Jpeg, Png };

// A file name's extension: the text after its last dot, with A to Z
// lower-cased; empty when there is no dot, or a "/" or ":" comes after it.
QString fileExtension(const QString &fileName);

// The format that a picture file's extension selects; none for any other.
std::optional<PictureFormat> pictureFormatForName(const QString &fileName);

// Qt's reader over bytes, told the format ("bmp", "jpeg", ... as Qt names
// them) and never letting the content choose another. QImageReader keeps a
// pointer to its device, so both live together.
//
// Qt's readers cannot be told to stop, but they read their device a row
// or a chunk at a time: `progress`, when given, is asked at each read with
// the share of the bytes read (0..99), and once it says false the reader
// gets no more bytes and fails at once.
class StrictReader {
public:
    StrictReader(const QByteArray &bytes, const char *qtFormat,
                 const std::function<bool(int percent)> &progress = {});
    StrictReader(const StrictReader &) = delete;
    StrictReader &operator=(const StrictReader &) = delete;
    QImageReader &reader() { return m_reader; }
    // Whether `progress` stopped the reading.
    bool wasStopped() const { return m_buffer.stopped; }

private:
    class StoppableBuffer : public QBuffer {
    public:
        std::function<bool(int percent)> progress;
        bool stopped = false;

    protected:
        qint64 readData(char *data, qint64 maxSize) override;
    };

    StoppableBuffer m_buffer;
    QImageReader m_reader;
};

// The one refusal of a picture whose data ends before its last pixel.
// `format` as the user knows it: "BMP", "JPEG", "PNG".
[[noreturn]] void failTruncated(const QString &origin, const QString &format);

// Throws EDecodeError naming `origin` unless every row of the BMP in
// `bytes` is there and its run-length codes, if any, write every pixel.
void checkBmpWhole(const QByteArray &bytes, const QString &origin);

// The walk of the JPEG in `bytes`. Throws EDecodeError naming `origin`
// for anything but a whole JPEG within the metadata limits.
JpegWalk checkJpegWhole(const QByteArray &bytes, const QString &origin);

// The size the format's header announces, read without decoding pixels.
// Throws EDecodeError when the header is unreadable.
QSize pictureSize(const QByteArray &bytes, PictureFormat format, const QString &origin);
// The same, or an invalid size when the header is unreadable, as it may be
// in the first bytes of a file read only in part.
QSize announcedPictureSize(const QByteArray &bytes, PictureFormat format);

// Whether a decoded picture keeps its transparency. Dropping it keeps each
// pixel's colour, also where it was fully transparent, so that a picture
// stored without transparency shows what its file held.
enum class Transparency { Keep, Drop };

// The decoded pixels: RGB32, or premultiplied ARGB when transparency is kept
// and the picture has some, so that painting never converts. Throws
// EDecodeError for anything that is not one complete picture: a header
// announcing more than maxPictureSide on a side, data that ends before the
// last pixel, PNG chunks or data beyond the limits.
QImage decodePicture(const QByteArray &bytes, PictureFormat format, const QString &origin,
                     Transparency transparency = Transparency::Keep);

// A picture file read and decoded under the same limits, its format chosen
// by its extension; for showing a picture before it is chosen. Throws
// EFOpenError, EReadError, EDecodeError (also for an unsupported extension).
QImage decodePictureFile(const QString &fileName);

// A PNG data stream decoded by libpng under `reading`: RGB32, or ARGB32
// with straight alpha; 16-bit samples reduced to 8. Compressed data after
// the last row is never inflated and refused past maxPngDataPastRows.
// nullopt when `reading.progress` stopped it. Throws EDecodeError naming
// `origin` for anything but one complete picture within the bounds.
std::optional<QImage> decodePng(const QByteArray &bytes, const QString &origin, const PngReading &reading);

// The picture's pixels as RGB32 with full alpha. From straight alpha each
// pixel keeps its colour, also where it was fully transparent.
QImage withoutTransparency(QImage image);
