#pragma once

// Picture files made byte by byte where QImage cannot write what a test
// needs: a PNG whose header lies about its size, a BMP that carries alpha.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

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

inline QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A valid small PNG whose IHDR (with a correct CRC) announces `claimed`,
// so only a reader that trusts the header before decoding is fooled.
inline QByteArray pngClaiming(QSize claimed)
{
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QByteArray png = encode(tiny, "png");
    // Signature (8), IHDR length (4), then "IHDR" and its 13 bytes of data.
    char *ihdr = png.data() + 12;
    qToBigEndian<quint32>(quint32(claimed.width()), ihdr + 4);
    qToBigEndian<quint32>(quint32(claimed.height()), ihdr + 8);
    qToBigEndian<quint32>(crc32(ihdr, 4 + 13), ihdr + 4 + 13);
    return png;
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

} // namespace crafted
