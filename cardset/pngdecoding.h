#pragma once

// PNG decoding for the library's own files; callers outside it go through
// imagereading.h and pngimage.h.

#include "pngreading.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The size in a PNG stream's IHDR, the first chunk, read without looking
// further; invalid when there is no such header.
QSize pngHeaderSize(const QByteArray &bytes);

// The length of the PNG stream at the start of `bytes`, up to and including
// IEND, found from the chunks' lengths alone; 0 when there is none.
qsizetype pngStreamLength(const QByteArray &bytes);

// A PNG data stream decoded, with the length of its complete stream: the
// signature and chunks up to and including IEND. Bytes after IEND are no
// part of the picture. Clean when the stream holds only the chunks a card
// keeps (IHDR, PLTE, tRNS, IDAT, IEND and pHYs, see pngdecoding.cpp), and
// libpng found nothing to say about it: no bad CRC, no wrong checksum, no
// compressed data after the last row.
struct DecodedPng {
    QImage image;
    qsizetype streamLength = 0;
    bool isClean = false;
};

// The pixels as RGB32, or ARGB32 with straight alpha. Throws EDecodeError
// for anything but one complete picture within cardsetlimits.h.
DecodedPng decodePngStraight(const QByteArray &bytes, const QString &origin);

// The same under other bounds; nullopt when stopped.
std::optional<DecodedPng> decodePngWith(const QByteArray &bytes, const QString &origin, const PngReading &reading);

// The same, ready to paint: premultiplied where the picture has alpha.
DecodedPng decodePngStream(const QByteArray &bytes, const QString &origin);
