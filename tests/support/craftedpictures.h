#pragma once

// Picture files made byte by byte where QImage cannot write what a test
// needs: PNG, JPEG and BMP whose headers lie about their size, JPEG
// segments (comments, colour profiles) by the thousand, PNG chunks
// with their CRC, a PNG that carries text chunks, a PNG whose compressed
// data goes on long after its last row, a 16-bit PNG with a transparent
// colour, BMPs with alpha, stored top row first or run-length encoded.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <zlib.h>

namespace crafted {

inline quint32 crc32(const char *data, qsizetype length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A fixture that cannot be made ends the test run: every test after it
// would check nothing.
inline QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot encode a %s fixture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// The PNG with its IHDR (and its CRC) announcing `claimed`, so only a
// reader that trusts the header before decoding is fooled.
inline QByteArray pngClaimingSize(QByteArray png, QSize claimed)
{
    // Signature (8), IHDR length (4), then "IHDR" and its 13 bytes of data.
    char *ihdr = png.data() + 12;
    qToBigEndian<quint32>(quint32(claimed.width()), ihdr + 4);
    qToBigEndian<quint32>(quint32(claimed.height()), ihdr + 8);
    qToBigEndian<quint32>(crc32(ihdr, 4 + 13), ihdr + 4 + 13);
    return png;
}

// A valid small PNG that claims another size.
inline QByteArray pngClaiming(QSize claimed)
{
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    return pngClaimingSize(encode(tiny, "png"), claimed);
}

// Qt writes baseline JPEG: the SOF0 segment holds the height, then the width.
inline QByteArray jpegClaimingSize(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    Q_ASSERT(sof > 0);
    qToBigEndian(height, jpeg.data() + sof + 5);
    qToBigEndian(width, jpeg.data() + sof + 7);
    return jpeg;
}

// A segment with `marker` (0xE0 to 0xEF, 0xFE) and its data.
inline QByteArray jpegSegment(unsigned char marker, const QByteArray &data)
{
    QByteArray segment(4, '\0');
    segment[0] = char(0xFF);
    segment[1] = char(marker);
    qToBigEndian<quint16>(quint16(data.size() + 2), segment.data() + 2);
    return segment + data;
}

// The JPEG with `segments` right after its start marker.
inline QByteArray jpegWithSegments(const QByteArray &jpeg, const QByteArray &segments)
{
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// `count` empty comments: 4 bytes each.
inline QByteArray emptyComments(int count)
{
    return jpegSegment(0xFE, {}).repeated(count);
}

// A colour profile of `size` bytes (its contents no profile) in the APP2
// segments that carry one, 65519 bytes of it in each.
inline QByteArray profileSegments(qsizetype size)
{
    constexpr qsizetype perSegment = 65519;
    const int count = int((size + perSegment - 1) / perSegment);
    QByteArray segments;
    for (int i = 0; i < count; ++i) {
        QByteArray data("ICC_PROFILE", 12);
        data += char(i + 1);
        data += char(count);
        data += QByteArray(qMin(perSegment, size - i * perSegment), char(0x5A));
        segments += jpegSegment(0xE2, data);
    }
    return segments;
}

inline QByteArray bmpClaimingSize(QByteArray bmp, qint32 width, qint32 height)
{
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

// A 32-bit BMP with a BITMAPV5HEADER and an alpha mask, bottom-up.
inline QByteArray bmpWithAlpha(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    constexpr int fileHeader = 14;
    constexpr int infoHeader = 124;
    const int pixelBytes = image.width() * image.height() * 4;
    QByteArray bmp(fileHeader + infoHeader + pixelBytes, '\0');
    char *p = bmp.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size()), p + 2);
    qToLittleEndian<quint32>(fileHeader + infoHeader, p + 10);
    char *info = p + fileHeader;
    qToLittleEndian<quint32>(infoHeader, info);
    qToLittleEndian<qint32>(image.width(), info + 4);
    qToLittleEndian<qint32>(image.height(), info + 8);
    qToLittleEndian<quint16>(1, info + 12);
    qToLittleEndian<quint16>(32, info + 14);
    qToLittleEndian<quint32>(3, info + 16); // BI_BITFIELDS
    qToLittleEndian<quint32>(quint32(pixelBytes), info + 20);
    qToLittleEndian<quint32>(0x00FF0000u, info + 40);
    qToLittleEndian<quint32>(0x0000FF00u, info + 44);
    qToLittleEndian<quint32>(0x000000FFu, info + 48);
    qToLittleEndian<quint32>(0xFF000000u, info + 52);
    qToLittleEndian<quint32>(0x73524742u, info + 56); // LCS_sRGB
    char *pixels = info + infoHeader;
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, pixels += 4)
            qToLittleEndian<quint32>(line[x], pixels);
    }
    return bmp;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body.constData(), body.size()), crc.data());
    return chunk + crc;
}

// The PNG with the CRC of its first `chunkType` chunk broken.
inline QByteArray breakLastByteOf(QByteArray png, const QByteArray &chunkType)
{
    const qsizetype at = png.indexOf(chunkType);
    Q_ASSERT(at > 0);
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at - 4);
    png[at + 4 + length + 3] = char(png[at + 4 + length + 3] ^ 0x5A);
    return png;
}

// A grey picture of zeros: a few kilobytes that decode to width x height
// pixels.
inline QByteArray blankPng(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per sample; colour type 0, grey
    const QByteArray rows(qsizetype(width + 1) * height, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", qCompress(rows, 9).mid(4)) + pngChunk("IEND", {});
}

// The chunks go right after IHDR (signature 8 bytes, IHDR 25).
inline QByteArray withChunks(const QByteArray &png, const QByteArray &chunks)
{
    return png.left(33) + chunks + png.mid(33);
}

// A zTXt chunk whose text inflates to `inflated` bytes from a few kilobytes.
inline QByteArray zTXtBomb(qsizetype inflated)
{
    const QByteArray deflated = qCompress(QByteArray(inflated, ' '), 9).mid(4); // zlib, no Qt prefix
    return pngChunk("zTXt", QByteArray("Comment", 8) + '\0' + deflated);
}

inline QByteArray tEXt(qsizetype length)
{
    return pngChunk("tEXt", QByteArray("Comment", 8) + QByteArray(length, 'z'));
}

// The stream up to and including IEND, found by walking the chunks.
inline QByteArray upToIend(const QByteArray &png)
{
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + pos);
        const bool end = png.mid(pos + 4, 4) == "IEND";
        pos += 12 + length;
        if (end)
            return png.left(pos);
    }
    return png;
}

// A grey PNG of width x height (8 bits, unfiltered rows of `shade`) whose
// one IDAT chunk holds a compressed stream that goes on with zeros after
// the last row: as many zeros as fit in a stream of `streamSize` bytes, at
// about a thousand to one. The zlib stream is well formed, its checksum
// included, so a reader that inflates it to the end accepts it, after
// inflating all of it.
inline QByteArray pngStallingAfterRows(quint32 width, quint32 height, qsizetype streamSize,
                                       char shade = '\x80', qint64 *zerosAfterRows = nullptr)
{
    QByteArray row(qsizetype(width) + 1, shade);
    row[0] = '\0'; // no filter
    const QByteArray rows = row.repeated(qsizetype(height));
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out(qsizetype(compressBound(uLong(rows.size()))) + 65536, '\0');
    const auto run = [&](const QByteArray &in, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        QByteArray made;
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            made += out.left(out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
        return made;
    };
    // The rows, then zeros enough that every back-reference of the repeated
    // block below lands on zeros: it can follow itself any number of times.
    constexpr qint64 lead = 64 * 1024;
    constexpr qint64 block = 4 * 1024 * 1024;
    QByteArray data = run(rows, Z_NO_FLUSH);
    data += run(QByteArray(lead, '\0'), Z_SYNC_FLUSH);
    const QByteArray repeated = run(QByteArray(block, '\0'), Z_SYNC_FLUSH);
    deflateEnd(&z);

    const QByteArray head = QByteArray("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = 8; // grey, 8 bits
    // Signature, IHDR, the IDAT's overhead, a final stored block (5 bytes),
    // the checksum (4) and IEND (12).
    const qsizetype fixed = 8 + 25 + 12 + 5 + 4 + 12;
    const qsizetype copies = qMax<qsizetype>(0, (streamSize - fixed - data.size()) / repeated.size());
    for (qsizetype i = 0; i < copies; ++i)
        data += repeated;
    const qint64 zeros = lead + copies * block;
    // The final block, empty and stored: the earlier ones ended on a byte.
    data += QByteArray("\x01\x00\x00\xFF\xFF", 5);
    // Adler-32 of n zero bytes is 1 + (n mod 65521) << 16.
    const uLong tail = (uLong(zeros % 65521) << 16) | 1u;
    const uLong adler = adler32_combine(adler32(1, reinterpret_cast<const Bytef *>(rows.constData()),
                                                uInt(rows.size())),
                                        tail, z_off_t(zeros));
    QByteArray check(4, '\0');
    qToBigEndian<quint32>(quint32(adler), check.data());
    data += check;
    if (zerosAfterRows)
        *zerosAfterRows = zeros;
    return head + pngChunk("IHDR", ihdr) + pngChunk("IDAT", data) + pngChunk("IEND", {});
}

// Adam7's passes: their first row and column, and their steps.
inline constexpr int adam7[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                    {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};

// A PNG of the given header fields around `raw`, the filtered rows,
// compressed in one IDAT.
inline QByteArray pngOfRows(quint32 width, quint32 height, char bitDepth, char colourType, bool interlaced,
                            const QByteArray &raw)
{
    QByteArray deflated(qsizetype(compressBound(uLong(raw.size()))), '\0');
    uLongf length = uLongf(deflated.size());
    compress2(reinterpret_cast<Bytef *>(deflated.data()), &length,
              reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), 6);
    deflated.truncate(qsizetype(length));
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = bitDepth;
    ihdr[9] = colourType;
    ihdr[12] = interlaced ? 1 : 0;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", deflated)
        + pngChunk("IEND", {});
}

// The picture as an interlaced 8-bit RGBA PNG, rows unfiltered.
inline QByteArray interlacedPng(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray raw;
    for (const auto &[row, column, rowStep, columnStep] : adam7) {
        if (column >= image.width() || row >= image.height())
            continue;
        for (int y = row; y < image.height(); y += rowStep) {
            raw += '\0';
            for (int x = column; x < image.width(); x += columnStep) {
                const QRgb pixel = image.pixel(x, y);
                raw += char(qRed(pixel));
                raw += char(qGreen(pixel));
                raw += char(qBlue(pixel));
                raw += char(qAlpha(pixel));
            }
        }
    }
    return pngOfRows(quint32(image.width()), quint32(image.height()), 8, 6, true, raw);
}

// The costliest picture the readers accept: `side` x `side` at 16 bits a
// sample with alpha, interlaced, every row of every pass filtered by the
// slowest filter (Paeth). Its pixels are zeros but for the first, `seed`,
// so that pictures of other seeds are other streams.
inline QByteArray costliestPng(quint32 side, quint8 seed)
{
    constexpr int pixelBytes = 8;
    QByteArray raw;
    for (const auto &[row, column, rowStep, columnStep] : adam7) {
        const qsizetype width = (qsizetype(side) - column + columnStep - 1) / columnStep;
        const qsizetype height = (qsizetype(side) - row + rowStep - 1) / rowStep;
        if (width <= 0 || height <= 0)
            continue;
        QByteArray line(1 + width * pixelBytes, '\0');
        line[0] = 4; // Paeth
        raw += line.repeated(height);
    }
    raw[1] = char(seed);
    return pngOfRows(side, side, 16, 6, true, raw);
}

// The types of the chunks of a PNG stream, in order, up to IEND.
inline QList<QByteArray> pngChunkTypes(const QByteArray &png)
{
    QList<QByteArray> types;
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        types << png.mid(pos + 4, 4);
        pos += 12 + qFromBigEndian<quint32>(png.constData() + pos);
        if (types.last() == "IEND")
            break;
    }
    return types;
}

// Whether a stream holds only what makes its picture: the chunks every
// reader needs to draw it, and the pixel size that Qt writes.
inline bool holdsOnlyPictureChunks(const QByteArray &png)
{
    static const QList<QByteArray> picture = {"IHDR", "PLTE", "tRNS", "pHYs", "IDAT", "IEND"};
    const QList<QByteArray> types = pngChunkTypes(png);
    return !types.isEmpty() && types.last() == "IEND"
        && std::all_of(types.begin(), types.end(), [](const QByteArray &t) { return picture.contains(t); });
}

// The PNG with `chunks` just before its IEND.
inline QByteArray withChunksBeforeIend(const QByteArray &png, const QByteArray &chunks)
{
    return png.left(png.size() - 12) + chunks + png.right(12);
}

using Rgb16 = std::array<quint16, 3>;

// A 16-bit RGB PNG (no alpha channel) whose tRNS chunk makes `clear` its
// transparent colour: `pixels` row by row, `width` to a row.
inline QByteArray png16WithTransparentColour(int width, const QList<Rgb16> &pixels, Rgb16 clear)
{
    const int height = int(pixels.size()) / width;
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = 16; // bit depth
    ihdr[9] = 2;  // RGB
    QByteArray trns(6, '\0');
    for (int c = 0; c < 3; ++c)
        qToBigEndian<quint16>(clear[c], trns.data() + 2 * c);
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            for (quint16 sample : pixels[y * width + x]) {
                char be[2];
                qToBigEndian<quint16>(sample, be);
                raw.append(be, 2);
            }
        }
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("tRNS", trns)
        + pngChunk("IDAT", qCompress(raw).mid(4)) + pngChunk("IEND", {});
}

// Qt's own 24-bit BMP of the picture, rewritten top row first: the rows in
// the other order and the height negative.
inline QByteArray bmpTopDown(const QImage &source)
{
    QByteArray bmp = encode(source.convertToFormat(QImage::Format_RGB32), "bmp");
    const qint32 height = qFromLittleEndian<qint32>(bmp.constData() + 22);
    const qint32 offset = qFromLittleEndian<qint32>(bmp.constData() + 10);
    const qsizetype stride = (bmp.size() - offset) / height;
    QByteArray flipped = bmp.left(offset);
    for (qint32 row = height - 1; row >= 0; --row)
        flipped += bmp.mid(offset + row * stride, stride);
    qToLittleEndian<qint32>(-height, flipped.data() + 22);
    return flipped;
}

// An 8-bit run-length BMP of two colours: the top `bandRows` rows in
// `band`, the rest in `ground`. With `jump`, its first row skips half its
// pixels by a delta code.
inline QByteArray bmpRle8(QSize size, int bandRows, QRgb band, QRgb ground, bool jump = false)
{
    constexpr int headers = 14 + 40;
    constexpr int colours = 2;
    QByteArray data;
    for (int row = 0; row < size.height(); ++row) { // bottom row first
        const char index = size.height() - 1 - row < bandRows ? 1 : 0;
        if (jump && row == 0) {
            data += QByteArray("\0\2", 2) + char(size.width() / 2) + '\0';
            data += char(size.width() - size.width() / 2);
        } else {
            data += char(size.width());
        }
        data += index;
        data += QByteArray("\0\0", 2);
    }
    data += QByteArray("\0\1", 2);

    QByteArray bmp(headers + colours * 4, '\0');
    char *p = bmp.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size() + data.size()), p + 2);
    qToLittleEndian<quint32>(quint32(bmp.size()), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(size.width(), p + 18);
    qToLittleEndian<qint32>(size.height(), p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(8, p + 28);
    qToLittleEndian<quint32>(1, p + 30); // BI_RLE8
    qToLittleEndian<quint32>(quint32(data.size()), p + 34);
    qToLittleEndian<quint32>(colours, p + 46);
    qToLittleEndian<quint32>(ground, p + headers);
    qToLittleEndian<quint32>(band, p + headers + 4);
    return bmp + data;
}

} // namespace crafted
