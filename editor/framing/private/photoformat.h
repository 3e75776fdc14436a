#pragma once

// Shared by the framing library's own files; not for callers outside it.
//
// What a photo file must look like before a Qt reader sees it. Qt's readers
// make up what a truncated file lacks (grey JPEG rows, whatever a fresh BMP
// held, the background of a GIF) and decode every PNG text chunk, so the
// structure is walked here first: a file either holds one complete picture
// or is refused with the reason.

#include <QByteArray>
#include <QString>

// The Qt reader that a file name's extension (imagereading.h) selects
// ("jpeg", "png", "bmp", "webp", "gif"), or nullptr.
const char *photoFormatForName(const QString &fileName);

// The format as the user knows it, for messages: "JPEG", "WebP", ...
QString photoFormatLabel(const char *format);

// Throws EDecodeError for a name photoFormatForName() refuses: for HEIC and
// HEIF, how to convert the photo; otherwise the formats that are read.
[[noreturn]] void refuseFormat(const QString &fileName);

// The bytes to give the reader: the same bytes, or for PNG a stream that
// holds only the chunks the pixels and colours need; for a JPEG, its number
// of scans too. Throws EDecodeError for a picture that ends early or whose
// structure is broken, and for a JPEG beyond maxJpegScans.
struct CompletePhoto {
    QByteArray bytes;
    int jpegScans = 0;
};
CompletePhoto completePhoto(const QByteArray &bytes, const char *format, const QString &name);
