#pragma once

// Shared by the decoders of the library; not for callers outside it.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct DecodedPng;

// Throws EDecodeError: "Image PNG illisible dans « origin » : why".
[[noreturn]] void failDecode(const QString &origin, const char *format, const QString &why);

// The size in a PNG stream's IHDR, the first chunk, read without looking
// further; invalid when there is no such header.
QSize pngHeaderSize(const QByteArray &bytes);

// The pixels of a PNG stream as RGB32, or ARGB32 with straight alpha, and
// the length of the stream up to and including IEND. Throws EDecodeError.
DecodedPng decodePngStraight(const QByteArray &bytes, const QString &origin);
