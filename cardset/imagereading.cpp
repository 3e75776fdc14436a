#include "imagereading.h"

#include "errors.h"
#include "inputfile.h"
#include "pngdecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace {

// QImageReader keeps a pointer to the device, so both live together.
// The name Qt's readers know the format by, and the one users do.
const char *qtFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Png:
        break;
    }
    return "png";
}

QString formatLabel(PictureFormat format)
{
    return QString::fromLatin1(qtFormatName(format)).toUpper();
}

class StrictReader {
public:
    StrictReader(const QByteArray &bytes, PictureFormat format)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(qtFormatName(format));
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setDecideFormatFromContent(false);
    }
    QImageReader &reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

[[noreturn]] void failTruncated(const QString &origin, PictureFormat format)
{
    failDecode(origin, formatLabel(format), QStringLiteral("les données s'arrêtent avant la fin de l'image"));
}

QSize headerSize(QImageReader &reader, PictureFormat format)
{
    QSize size = reader.size();
    // A BMP stored top row first says so by a negative height.
    if (format == PictureFormat::Bmp)
        size.setHeight(qAbs(size.height()));
    if (!size.isValid() || size.isEmpty())
        return {};
    return size;
}

// Qt's BMP reader keeps whatever its fresh image held where the data runs
// short, so the data is measured here first: every row of an uncompressed
// picture must be in the file, and a run-length picture must write every
// pixel of every row.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0; // rows, whatever the direction
    int bitCount = 0;
    quint32 compression = 0;
    qint64 dataStart = 0;
};

constexpr quint32 BMP_RGB = 0;
constexpr quint32 BMP_RLE8 = 1;
constexpr quint32 BMP_RLE4 = 2;
constexpr quint32 BMP_BITFIELDS = 3;
constexpr quint32 BMP_ALPHA_BITFIELDS = 6;
constexpr qint64 BMP_FILE_HEADER_SIZE = 14;
constexpr qint64 BMP_CORE_HEADER_SIZE = 12;
constexpr qint64 BMP_INFO_HEADER_SIZE = 40;
constexpr qint64 BMP_V4_HEADER_SIZE = 108; // carries its colour masks itself

// False for a header that Qt's reader refuses anyway.
bool readBmpLayout(const QByteArray &bytes, BmpLayout &layout)
{
    const char *p = bytes.constData();
    if (bytes.size() < BMP_FILE_HEADER_SIZE + 4 || p[0] != 'B' || p[1] != 'M')
        return false;
    const qint64 dataOffset = qFromLittleEndian<quint32>(p + 10);
    const qint64 headerSize = qFromLittleEndian<quint32>(p + 14);
    qint64 colours = 0;
    int paletteEntry = 4;
    if (headerSize == BMP_CORE_HEADER_SIZE) {
        if (bytes.size() < BMP_FILE_HEADER_SIZE + BMP_CORE_HEADER_SIZE)
            return false;
        layout.width = qFromLittleEndian<quint16>(p + 18);
        layout.height = qFromLittleEndian<quint16>(p + 20);
        layout.bitCount = qFromLittleEndian<quint16>(p + 24);
        paletteEntry = 3;
    } else if (headerSize >= BMP_INFO_HEADER_SIZE) {
        if (bytes.size() < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE)
            return false;
        layout.width = qFromLittleEndian<qint32>(p + 18);
        layout.height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
        layout.bitCount = qFromLittleEndian<quint16>(p + 28);
        layout.compression = qFromLittleEndian<quint32>(p + 30);
        colours = qFromLittleEndian<quint32>(p + 46);
    } else {
        return false;
    }
    qint64 start = BMP_FILE_HEADER_SIZE + headerSize;
    if (layout.bitCount <= 8)
        start += (colours ? colours : qint64(1) << layout.bitCount) * paletteEntry;
    else if (headerSize < BMP_V4_HEADER_SIZE && layout.compression == BMP_BITFIELDS)
        start += 12;
    else if (headerSize < BMP_V4_HEADER_SIZE && layout.compression == BMP_ALPHA_BITFIELDS)
        start += 16;
    // The reader skips forward to the data's offset, never back.
    layout.dataStart = qMax(start, dataOffset);
    return layout.width > 0 && layout.height > 0;
}

// Follows the run-length codes as Qt's reader does, without writing pixels:
// true when every row is filled before the data or the codes end. A jump
// (delta code) leaves pixels unwritten, so it counts as a gap.
bool rleCoversPicture(const QByteArray &bytes, const BmpLayout &layout)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qint64 size = bytes.size();
    const bool fourBits = layout.compression == BMP_RLE4;
    qint64 pos = layout.dataStart;
    qint64 x = 0;
    qint64 y = 0;
    while (y < layout.height) {
        if (size - pos < 2)
            return y == layout.height - 1 && x >= layout.width;
        const unsigned count = data[pos];
        const unsigned code = data[pos + 1];
        pos += 2;
        if (count > 0) {
            x += count;
            continue;
        }
        if (code == 0) { // end of line
            if (x < layout.width)
                return false;
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            return y == layout.height - 1 && x >= layout.width;
        } else if (code == 2) {
            return false;
        } else { // `code` pixels given one by one, padded to a 16-bit boundary
            qint64 length = fourBits ? (code + 1) / 2 : code;
            length += length & 1;
            if (size - pos < length)
                return false;
            pos += length;
            x += code;
        }
    }
    return true;
}

void checkBmpData(const QByteArray &bytes, const QString &origin)
{
    BmpLayout layout;
    if (!readBmpLayout(bytes, layout))
        return;
    switch (layout.compression) {
    case BMP_RGB:
    case BMP_BITFIELDS:
    case BMP_ALPHA_BITFIELDS: {
        const qint64 stride = (layout.width * layout.bitCount + 31) / 32 * 4;
        if (bytes.size() - layout.dataStart < stride * layout.height)
            failTruncated(origin, PictureFormat::Bmp);
        break;
    }
    case BMP_RLE8:
    case BMP_RLE4:
        if (!rleCoversPicture(bytes, layout)) {
            failDecode(origin, QStringLiteral("BMP"),
                       QStringLiteral("les données compressées ne remplissent pas toute l'image"));
        }
        break;
    default:
        break;
    }
}

// Qt's JPEG reader makes up the rows after the data ends. A complete JPEG
// runs from its start marker through its segments and scans to the end
// marker (EOI); bytes after EOI are no part of it.
bool jpegReachesEnd(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qsizetype pos = 2;
    while (true) {
        while (pos < size && data[pos] != 0xFF) // stray bytes between segments
            ++pos;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        const unsigned char marker = data[pos++];
        if (marker == 0xD9)
            return true;
        const bool standalone = marker == 0x00 || marker == 0x01 || marker == 0xD8
            || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone)
            continue;
        if (size - pos < 2)
            return false;
        const qsizetype length = qFromBigEndian<quint16>(data + pos);
        if (length < 2 || size - pos < length)
            return false;
        pos += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is followed by a stuffed zero or a restart
        // marker inside it; any other marker ends it.
        while (true) {
            const void *ff = std::memchr(data + pos, 0xFF, size_t(size - pos));
            if (!ff)
                return false;
            pos = static_cast<const unsigned char *>(ff) - data;
            if (pos + 1 >= size)
                return false;
            const unsigned char next = data[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else
                break;
        }
    }
}

QImage readyToPaint(QImage image, Transparency transparency)
{
    if (transparency == Transparency::Drop)
        return withoutTransparency(std::move(image));
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}

} // namespace

QImage withoutTransparency(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

std::optional<PictureFormat> pictureFormatForName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    QString extension = fileName.mid(dot);
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char(':')))
        return std::nullopt;
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    if (extension == QLatin1String(".bmp"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String(".png"))
        return PictureFormat::Png;
    return std::nullopt;
}

QSize announcedPictureSize(const QByteArray &bytes, PictureFormat format)
{
    if (format == PictureFormat::Png)
        return pngHeaderSize(bytes);
    StrictReader strict(bytes, format);
    return headerSize(strict.reader(), format);
}

QSize pictureSize(const QByteArray &bytes, PictureFormat format, const QString &origin)
{
    const QSize size = announcedPictureSize(bytes, format);
    if (!size.isValid())
        failDecode(origin, formatLabel(format), QStringLiteral("en-tête invalide"));
    return size;
}

QImage decodePicture(const QByteArray &bytes, PictureFormat format, const QString &origin,
                     Transparency transparency)
{
    if (format == PictureFormat::Png) {
        return readyToPaint(decodePngStraight(bytes, origin).image, transparency);
    }
    StrictReader strict(bytes, format);
    QImageReader &reader = strict.reader();
    const QSize size = headerSize(reader, format);
    if (!size.isValid())
        failDecode(origin, formatLabel(format), QStringLiteral("en-tête invalide"));
    if (size.width() > maxPictureSide || size.height() > maxPictureSide) {
        failDecode(origin, formatLabel(format),
                   QStringLiteral("dimensions absurdes (%1 x %2)").arg(size.width()).arg(size.height()));
    }
    if (format == PictureFormat::Bmp)
        checkBmpData(bytes, origin);
    else if (format == PictureFormat::Jpeg && !jpegReachesEnd(bytes))
        failTruncated(origin, format);
    QImage image = reader.read();
    if (image.isNull())
        failDecode(origin, formatLabel(format), reader.errorString());
    return readyToPaint(std::move(image), transparency);
}

QImage decodePictureFile(const QString &fileName)
{
    const std::optional<PictureFormat> format = pictureFormatForName(fileName);
    if (!format) {
        throw EDecodeError(QStringLiteral("« %1 » n'est pas une image .bmp, .jpg, .jpeg ou .png.")
                               .arg(fileName));
    }
    return decodePicture(readWholeFile(fileName), *format, fileName);
}
