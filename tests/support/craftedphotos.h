#pragma once

// Photo files made byte by byte, of the kinds that once cost the framing
// far more than their pixels or were read for what they are not: JPEGs
// whose scans libjpeg must hold whole, storms of empty segments, colour
// profiles of megabytes, data that stops early behind an end marker; WebP
// containers with a profile or an animation; GIFs whose codes go on after
// their picture is full; a 16-bit PNG of 30 megapixels, made row by row.
// Users link libjpeg and zlib.

#include "craftedpictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace craftedphotos {

// How the scans of a JPEG written by libjpeg are laid out.
enum class Scans {
    ProgressiveDcOnly, // progressive, one scan: the DC of every component
    OnePerComponent,   // sequential (SOF0), one scan for each of Y, Cb and Cr
};

inline QByteArray jpegWithScans(const QImage &source, Scans scans, int quality = 90)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<jpeg_scan_info> script;
    if (scans == Scans::ProgressiveDcOnly) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    } else {
        for (int c = 0; c < 3; ++c)
            script.push_back({1, {c, 0, 0, 0}, 0, 63, 0, 0});
    }
    info.scan_info = script.data();
    info.num_scans = int(script.size());
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// The JPEG with its frame header (SOF0 or SOF2) announcing another size.
inline QByteArray jpegClaiming(QByteArray jpeg, quint16 width, quint16 height)
{
    for (const char *sof : {"\xFF\xC0", "\xFF\xC2"}) {
        const qsizetype at = jpeg.indexOf(QByteArray(sof, 2));
        if (at > 0) {
            qToBigEndian(height, jpeg.data() + at + 5);
            qToBigEndian(width, jpeg.data() + at + 7);
            return jpeg;
        }
    }
    qFatal("no frame header");
}

// The JPEG with its entropy-coded data cut to `share` of it, and its end
// marker put back: only a decoder finds that its data stops early.
inline QByteArray jpegEndingEarly(const QByteArray &jpeg, double share)
{
    const qsizetype scan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype data = scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
    const qsizetype kept = data + qsizetype((jpeg.size() - 2 - data) * share);
    QByteArray cut = jpeg.left(kept);
    if (cut.endsWith('\xFF'))
        cut.chop(1);
    return cut + QByteArray("\xFF\xD9", 2);
}

inline QByteArray riffChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(type, 4);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    chunk += size + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

inline QByteArray riffWebp(const QByteArray &chunks)
{
    QByteArray file("RIFF", 4);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(chunks.size() + 4), size.data());
    return file + size + "WEBP" + chunks;
}

// The image chunk ("VP8 " or "VP8L") of a simple WebP file, as Qt writes one.
inline QByteArray webpImageChunk(const QByteArray &simpleWebp)
{
    return simpleWebp.mid(12);
}

inline QByteArray le24(quint32 value)
{
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF) + char((value >> 16) & 0xFF);
}

// The extended header: `flags` (0x20 a profile, 0x02 an animation, 0x10
// alpha) and the canvas.
inline QByteArray vp8x(quint8 flags, QSize canvas)
{
    return riffChunk("VP8X", QByteArray(1, char(flags)) + QByteArray(3, '\0') + le24(quint32(canvas.width() - 1))
                                 + le24(quint32(canvas.height() - 1)));
}

// A still WebP of `image` carrying an ICCP chunk of `profileSize` bytes.
inline QByteArray webpWithProfile(const QByteArray &simpleWebp, QSize canvas, qsizetype profileSize)
{
    return riffWebp(vp8x(0x20, canvas) + riffChunk("ICCP", QByteArray(profileSize, char(0x5A)))
                    + webpImageChunk(simpleWebp));
}

// An animation on `canvas` whose frames are simple WebP files, each at
// `offset` (even coordinates).
struct WebpFrame {
    QByteArray simpleWebp;
    QSize size;
    QPoint offset;
};
inline QByteArray animatedWebp(QSize canvas, const QList<WebpFrame> &frames)
{
    QByteArray chunks = vp8x(0x02 | 0x10, canvas) + riffChunk("ANIM", QByteArray(4, '\0') + QByteArray(2, '\0'));
    for (const WebpFrame &frame : frames) {
        const QByteArray header = le24(quint32(frame.offset.x() / 2)) + le24(quint32(frame.offset.y() / 2))
            + le24(quint32(frame.size.width() - 1)) + le24(quint32(frame.size.height() - 1)) + le24(100)
            + QByteArray(1, '\x02'); // no blending, no disposal
        chunks += riffChunk("ANMF", header + webpImageChunk(frame.simpleWebp));
    }
    return riffWebp(chunks);
}

// A GIF of one `size` picture in `colour` (4-colour palette, colour 1)
// whose codes fill it and then go on for `extraBytes` more: after each clear
// code, strings of 1, 2, 3... pixels up to the table's end, which cost a
// decoder that follows them the square of their number.
inline QByteArray gifGoingOnAfterItsPicture(QSize size, QRgb colour, qsizetype extraBytes)
{
    QByteArray bytes("GIF89a", 6);
    const auto le16 = [&](int v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(size.width());
    le16(size.height());
    bytes.append(char(0x81)).append('\0').append('\0');
    for (QRgb c : {qRgb(0, 0, 0), colour, qRgb(255, 255, 255), qRgb(0, 0, 255)})
        bytes.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    bytes.append(char(0x2C));
    le16(0), le16(0), le16(size.width()), le16(size.height());
    bytes.append('\0').append(char(2));
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code, int width) {
        bits |= quint32(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8)
            codes.append(char(bits & 0xFF));
    };
    // The picture itself, a clear code before every two pixels.
    for (qint64 written = 0; written < qint64(size.width()) * size.height(); ++written) {
        if (written % 2 == 0)
            put(4, 3);
        put(1, 3);
    }
    // Then: clear, colour 1, and each new code at once (KwKwK), the
    // strings growing by one pixel a code. A clear code has the width of
    // the codes before it.
    int width = 3;
    while (codes.size() < extraBytes + 8) {
        put(4, width);
        width = 3;
        put(1, width);
        for (int next = 6; next < 4096; ++next) {
            put(next, width);
            if (next + 1 == 1 << width && width < 12)
                ++width;
        }
    }
    put(5, width);
    if (count > 0)
        codes.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes.append(char(block.size())).append(block);
    }
    bytes.append('\0');
    return bytes.append(char(0x3B));
}

// A 16-bit RGBA PNG of `size` in one colour, its rows compressed one by
// one so that the 8 bytes a pixel are never all held.
inline QByteArray png16Rgba(QSize size, quint16 red, quint16 green, quint16 blue, quint16 alpha)
{
    QByteArray row(1 + qsizetype(size.width()) * 8, '\0');
    for (int x = 0; x < size.width(); ++x) {
        char *p = row.data() + 1 + qsizetype(x) * 8;
        qToBigEndian(red, p);
        qToBigEndian(green, p + 2);
        qToBigEndian(blue, p + 4);
        qToBigEndian(alpha, p + 6);
    }
    z_stream z {};
    deflateInit(&z, 6);
    QByteArray out(1 << 16, '\0');
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == size.height() ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            data += out.left(out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(size.width()), ihdr.data());
    qToBigEndian(quint32(size.height()), ihdr.data() + 4);
    ihdr[8] = 16;
    ihdr[9] = 6;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + crafted::pngChunk("IHDR", ihdr) + crafted::pngChunk("IDAT", data)
        + crafted::pngChunk("IEND", {});
}

} // namespace craftedphotos
