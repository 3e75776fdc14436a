#pragma once

// Shared by the framing library's own files; not for callers outside it.
//
// What a photo file must look like before a decoder sees it. Qt's readers
// make up what a truncated file lacks (whatever a fresh BMP held, the
// background of a GIF) and decode what follows a GIF's first picture for
// nothing, so the structure is walked here first: a file either holds one
// complete picture within the limits or is refused with the reason.

#include <QByteArray>
#include <QString>

// The reader that a file name's extension (imagereading.h) selects
// ("jpeg", "png", "bmp", "webp", "gif"), or nullptr.
const char *photoFormatForName(const QString &fileName);

// Whether the name's extension is HEIC or HEIF: an iPhone's photos, which
// are not read, but are named as photos in what the editor says.
bool isHeifName(const QString &fileName);

// The format as the user knows it, for messages: "JPEG", "WebP", ...
QString photoFormatLabel(const char *format);

// Throws EDecodeError for a name photoFormatForName() refuses: for HEIC and
// HEIF, how to convert the photo; otherwise the formats that are read.
[[noreturn]] void refuseFormat(const QString &fileName);

// The bytes to give the decoder: the same bytes, or for a GIF its first
// picture alone; and whether the file's colour profile is read (not a
// JPEG's beyond maxColourProfileSize: no real one is that large, and a PNG
// or WebP photo is read as sRGB then too). Throws EDecodeError for a file
// that is not of its extension's format, that ends before its picture does,
// whose structure is broken, or a JPEG beyond maxJpegScans or the library's
// metadata limits.
struct CompletePhoto {
    QByteArray bytes;
    bool readProfile = true;
};
CompletePhoto completePhoto(const QByteArray &bytes, const char *format, const QString &name);
