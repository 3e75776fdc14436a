#include "photoformat.h"

#include "errors.h"
#include "photolimits.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

QString lowerExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fileName.indexOf(QLatin1Char('/'), dot) >= 0)
        return {};
    QString extension = fileName.mid(dot + 1);
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

[[noreturn]] void failTruncated(const QString &name, const char *format)
{
    failPhoto(name, format, QStringLiteral("le fichier s'arrête avant la fin de l'image."));
}

// A JPEG runs from its start marker through its segments and scans to the
// end marker (EOI); bytes after EOI are no part of it. The number of scans
// (start-of-scan markers) on the way, or -1 when the end never comes.
int jpegScansToEnd(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return -1;
    qsizetype pos = 2;
    int scans = 0;
    for (;;) {
        while (pos < size && data[pos] != 0xFF)
            ++pos;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return -1;
        const unsigned char marker = data[pos++];
        if (marker == 0xD9)
            return scans;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (size - pos < 2)
            return -1;
        const qsizetype length = qFromBigEndian<quint16>(data + pos);
        if (length < 2 || size - pos < length)
            return -1;
        pos += length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // Entropy-coded data: 0xFF is followed by a stuffed zero or a
        // restart marker inside it; any other marker ends it.
        for (;;) {
            const void *ff = std::memchr(data + pos, 0xFF, size_t(size - pos));
            if (!ff)
                return -1;
            pos = static_cast<const unsigned char *>(ff) - data;
            if (pos + 1 >= size)
                return -1;
            const unsigned char next = data[pos + 1];
            if (next != 0x00 && (next < 0xD0 || next > 0xD7))
                break;
            pos += 2;
        }
    }
}

// The chunks a photo's pixels and colours need; every other ancillary
// chunk (texts that may inflate to gigabytes, EXIF, animation) is left out
// before libpng sees it. An unknown critical chunk stays, for libpng to
// refuse.
bool keepPngChunk(const char *type, qint64 length)
{
    static const char *const kept[] = {"tRNS", "gAMA", "cHRM", "sRGB", "PLTE"};
    if (!(type[0] & 0x20))
        return true;
    for (const char *name : kept) {
        if (std::memcmp(type, name, 4) == 0)
            return true;
    }
    // A colour profile is a few kilobytes; libpng bounds its inflated size.
    constexpr qint64 maxProfileChunk = 1024 * 1024;
    return std::memcmp(type, "iCCP", 4) == 0 && length <= maxProfileChunk;
}

QByteArray filteredPng(const QByteArray &bytes, const QString &name)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || std::memcmp(bytes.constData(), signature, 8) != 0)
        failPhoto(name, "png", QStringLiteral("ce n'est pas une image PNG."));
    QByteArray kept = bytes.left(8);
    qsizetype pos = 8;
    bool first = true;
    while (bytes.size() - pos >= 12) {
        const char *chunk = bytes.constData() + pos;
        const qint64 length = qFromBigEndian<quint32>(chunk);
        const char *type = chunk + 4;
        if (length > 0x7FFFFFFF)
            failPhoto(name, "png", QStringLiteral("un bloc annonce une longueur absurde."));
        if (first && std::memcmp(type, "IHDR", 4) != 0)
            failPhoto(name, "png", QStringLiteral("l'en-tête IHDR manque."));
        first = false;
        if (bytes.size() - pos - 12 < length)
            failTruncated(name, "png");
        if (keepPngChunk(type, length))
            kept.append(chunk, qsizetype(12 + length));
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return kept;
    }
    failTruncated(name, "png");
}

// Qt's BMP reader keeps whatever its fresh image held where the data runs
// short: every row of an uncompressed picture must be in the file, and a
// run-length picture must write every pixel of every row.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    qint64 dataStart = 0;
};

bool readBmpLayout(const QByteArray &bytes, BmpLayout &layout)
{
    const char *p = bytes.constData();
    if (bytes.size() < 18 || p[0] != 'B' || p[1] != 'M')
        return false;
    const qint64 dataOffset = qFromLittleEndian<quint32>(p + 10);
    const qint64 headerSize = qFromLittleEndian<quint32>(p + 14);
    qint64 colours = 0;
    int paletteEntry = 4;
    if (headerSize == 12) { // OS/2 core header
        if (bytes.size() < 26)
            return false;
        layout.width = qFromLittleEndian<quint16>(p + 18);
        layout.height = qFromLittleEndian<quint16>(p + 20);
        layout.bitCount = qFromLittleEndian<quint16>(p + 24);
        paletteEntry = 3;
    } else if (headerSize >= 40) {
        if (bytes.size() < 54)
            return false;
        layout.width = qFromLittleEndian<qint32>(p + 18);
        layout.height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
        layout.bitCount = qFromLittleEndian<quint16>(p + 28);
        layout.compression = qFromLittleEndian<quint32>(p + 30);
        colours = qFromLittleEndian<quint32>(p + 46);
    } else {
        return false;
    }
    qint64 start = 14 + headerSize;
    if (layout.bitCount <= 8)
        start += (colours ? std::min<qint64>(colours, 256) : qint64(1) << layout.bitCount) * paletteEntry;
    else if (headerSize < 108 && layout.compression == 3)
        start += 12; // colour masks after a short header
    else if (headerSize < 108 && layout.compression == 6)
        start += 16;
    layout.dataStart = std::max(start, dataOffset); // the reader skips forward, never back
    return layout.width > 0 && layout.height > 0;
}

// Follows the run-length codes as Qt's reader does, without pixels: true
// when every row is filled before the data or the codes end. A jump (delta
// code) leaves pixels unwritten, so it counts as a gap.
bool rleCoversPicture(const QByteArray &bytes, const BmpLayout &layout)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qint64 size = bytes.size();
    const bool fourBits = layout.compression == 2;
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
        } else if (code == 0) {
            if (x < layout.width)
                return false;
            x = 0;
            ++y;
        } else if (code == 1) {
            return y == layout.height - 1 && x >= layout.width;
        } else if (code == 2) {
            return false;
        } else {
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

void checkBmp(const QByteArray &bytes, const QString &name)
{
    BmpLayout layout;
    if (!readBmpLayout(bytes, layout))
        return; // Qt's reader refuses such a header itself
    if (layout.compression == 1 || layout.compression == 2) {
        if (!rleCoversPicture(bytes, layout))
            failPhoto(name, "bmp", QStringLiteral("les données compressées ne remplissent pas toute l'image."));
    } else if (layout.compression == 0 || layout.compression == 3 || layout.compression == 6) {
        const qint64 stride = (layout.width * layout.bitCount + 31) / 32 * 4;
        if (bytes.size() - layout.dataStart < stride * layout.height)
            failTruncated(name, "bmp");
    }
}

// Walks a GIF to the end of its first picture's data: the header, the
// colour table, any extensions, the image descriptor and the data blocks up
// to their terminator.
bool gifFirstFrameComplete(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    const auto colourTable = [](unsigned char flags) -> qsizetype {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0;
    };
    const auto skipBlocks = [&](qsizetype pos) -> qsizetype {
        while (pos < size) {
            const unsigned length = data[pos++];
            if (length == 0)
                return pos;
            pos += length;
        }
        return -1;
    };
    qsizetype pos = 13 + colourTable(data[10]);
    while (pos < size) {
        const unsigned char introducer = data[pos++];
        if (introducer == 0x21) { // extension: label, then data blocks
            if (pos >= size)
                return false;
            pos = skipBlocks(pos + 1);
            if (pos < 0)
                return false;
        } else if (introducer == 0x2C) {
            if (size - pos < 9)
                return false;
            pos += 9 + colourTable(data[pos + 8]);
            if (pos >= size)
                return false;
            return skipBlocks(pos + 1) >= 0; // after the LZW code size
        } else {
            return false; // the trailer, or garbage, before any picture
        }
    }
    return false;
}

// A WebP file is one RIFF chunk; libwebp checks what lies inside it.
QByteArray completeWebp(const QByteArray &bytes, const QString &name)
{
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0
        || std::memcmp(bytes.constData() + 8, "WEBP", 4) != 0)
        failPhoto(name, "webp", QStringLiteral("ce n'est pas une image WebP."));
    const qint64 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (bytes.size() - 8 < riffSize)
        failTruncated(name, "webp");
    return bytes.left(qsizetype(8 + riffSize));
}

} // namespace

const char *photoFormatForName(const QString &fileName)
{
    const QString extension = lowerExtension(fileName);
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
        || extension == QLatin1String("jpe") || extension == QLatin1String("jfif"))
        return "jpeg";
    if (extension == QLatin1String("png"))
        return "png";
    if (extension == QLatin1String("bmp"))
        return "bmp";
    if (extension == QLatin1String("webp"))
        return "webp";
    if (extension == QLatin1String("gif"))
        return "gif";
    return nullptr;
}

void refuseFormat(const QString &fileName)
{
    const QString extension = lowerExtension(fileName);
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif")) {
        const QFileInfo info(fileName);
        const QString jpeg = info.completeBaseName() + QStringLiteral(".jpg");
        throw EDecodeError(
            QStringLiteral("« %1 » est une photo HEIF (le format des iPhone), que Deckwright ne sait "
                           "pas lire. Convertissez-la d'abord en JPEG : avec un logiciel d'images "
                           "(ouvrir la photo, puis « Exporter » ou « Enregistrer sous » en JPEG), "
                           "ou dans un terminal avec la commande « heif-convert %2 %3 » (paquet "
                           "libheif-examples). Sur l'iPhone, le réglage Appareil photo › Formats › "
                           "« Le plus compatible » donne directement des JPEG.")
                .arg(fileName, info.fileName(), jpeg));
    }
    throw EDecodeError(QStringLiteral("« %1 » n'est pas une photo que Deckwright sait lire. Formats "
                                      "lus : JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp), WebP "
                                      "(.webp) et GIF (.gif).")
                           .arg(fileName));
}

void failPhoto(const QString &name, const char *format, const QString &why)
{
    throw EDecodeError(QStringLiteral("Photo %1 illisible dans « %2 » : %3")
                           .arg(QString::fromLatin1(format).toUpper(), name, why));
}

CompletePhoto completePhoto(const QByteArray &bytes, const char *format, const QString &name)
{
    if (std::strcmp(format, "jpeg") == 0) {
        const int scans = jpegScansToEnd(bytes);
        if (scans < 0)
            failTruncated(name, format);
        if (scans > maxJpegScans)
            failPhoto(name, format, QStringLiteral("trop de passes (%1) pour une photo.").arg(scans));
        return {bytes, scans};
    }
    if (std::strcmp(format, "png") == 0)
        return {filteredPng(bytes, name)};
    if (std::strcmp(format, "bmp") == 0) {
        checkBmp(bytes, name);
        return {bytes};
    }
    if (std::strcmp(format, "webp") == 0)
        return {completeWebp(bytes, name)};
    if (!gifFirstFrameComplete(bytes))
        failTruncated(name, format);
    return {bytes};
}
