#include "photoformat.h"

#include "errors.h"
#include "imagereading.h"
#include "photolimits.h"
#include "picturechecks.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const QString jpegFormat = QStringLiteral("JPEG");
const QString gifFormat = QStringLiteral("GIF");

[[noreturn]] void failGifData(const QString &name)
{
    failDecode(name, gifFormat, QStringLiteral("les données compressées de l'image sont invalides"));
}

// Walks a GIF to its first picture and follows that picture's LZW codes
// without writing pixels, to the code that fills its last pixel: Qt's
// reader would decode whatever codes follow, however many, for nothing.
// The bytes handed on end there, with the trailer after them.
QByteArray gifFirstFrame(const QByteArray &bytes, const QString &name)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        failDecode(name, gifFormat, QStringLiteral("ce n'est pas une image GIF"));
    if (size < 13)
        failTruncated(name, gifFormat);
    const auto colourTable = [](unsigned char flags) -> qsizetype {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0;
    };
    qsizetype pos = 13 + colourTable(data[10]);
    for (;;) {
        if (pos >= size)
            failTruncated(name, gifFormat);
        const unsigned char introducer = data[pos++];
        if (introducer == 0x2C)
            break;
        if (introducer != 0x21) // the trailer, or garbage, before any picture
            failDecode(name, gifFormat, QStringLiteral("le fichier ne contient aucune image"));
        // An extension: its label, then data blocks up to an empty one.
        ++pos;
        while (pos < size && data[pos] != 0)
            pos += 1 + data[pos];
        ++pos;
    }
    if (size - pos < 10)
        failTruncated(name, gifFormat);
    // Qt's reader clips a picture larger than the screen the header
    // announces, but follows every one of its pixels.
    const int width = qFromLittleEndian<quint16>(data + pos + 4);
    const int height = qFromLittleEndian<quint16>(data + pos + 6);
    const qint64 pixels = qint64(width) * height;
    if (width > maxPhotoSide || height > maxPhotoSide || pixels > maxFullDecodePixels)
        failDecode(name, gifFormat, QStringLiteral("l'image est trop grande (%1 x %2 pixels)").arg(width).arg(height));
    pos += 9 + colourTable(data[pos + 8]);
    if (pos >= size)
        failTruncated(name, gifFormat);
    const int minimumCodeSize = data[pos++];
    if (minimumCodeSize < 1 || minimumCodeSize > 11)
        failGifData(name);
    const qsizetype dataStart = pos;

    // The length of each code's string is all that counts.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::array<quint32, 4096> lengths{};
    std::fill(lengths.begin(), lengths.begin() + clear, 1);
    int codeSize = minimumCodeSize + 1;
    int next = end + 1;
    int previous = -1;
    qint64 written = 0;
    // A clear code writes nothing; a stream with more of them than pixels
    // is no encoder's.
    qint64 codesLeft = 2 * pixels + 4096;
    quint32 bits = 0;
    int bitCount = 0;
    // Where the current data block ends; the first block's length byte is next.
    qsizetype blockEnd = pos;
    QByteArray codes;           // the first frame's data, unblocked, to the code that fills it
    for (;;) {
        if (written >= pixels)
            break;
        while (bitCount < codeSize) {
            if (pos == blockEnd) {
                if (blockEnd >= size)
                    failTruncated(name, gifFormat);
                const int length = data[blockEnd];
                if (length == 0)
                    failTruncated(name, gifFormat); // the data ends before the last pixel
                pos = blockEnd + 1;
                blockEnd = pos + length;
                if (blockEnd > size)
                    failTruncated(name, gifFormat);
            }
            bits |= quint32(data[pos]) << bitCount;
            codes.append(char(data[pos]));
            ++pos;
            bitCount += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (--codesLeft < 0)
            failGifData(name);
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            failTruncated(name, gifFormat);
        quint32 length;
        if (code < clear)
            length = 1;
        else if (previous >= 0 && code < next)
            length = lengths[size_t(code)];
        else if (previous >= 0 && code == next)
            length = lengths[size_t(previous)] + 1;
        else
            failGifData(name);
        if (previous >= 0 && next < 4096) {
            lengths[size_t(next)] = lengths[size_t(previous)] + 1;
            if (++next == 1 << codeSize && codeSize < 12)
                ++codeSize;
        }
        written += length;
        previous = code;
    }
    // The header and the picture's descriptor as they are, its codes in
    // data blocks of the longest size, then the trailer.
    QByteArray kept = bytes.left(dataStart);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray piece = codes.mid(at, 255);
        kept.append(char(piece.size())).append(piece);
    }
    return kept.append('\0').append(char(0x3B));
}

// A WebP file is one RIFF chunk; libwebp checks what lies inside it.
QByteArray completeWebp(const QByteArray &bytes, const QString &name)
{
    const QString format = QStringLiteral("WebP");
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0
        || std::memcmp(bytes.constData() + 8, "WEBP", 4) != 0)
        failDecode(name, format, QStringLiteral("ce n'est pas une image WebP"));
    const qint64 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (bytes.size() - 8 < riffSize)
        failTruncated(name, format);
    return bytes.left(qsizetype(8 + riffSize));
}

} // namespace

const char *photoFormatForName(const QString &fileName)
{
    const QString extension = fileExtension(fileName);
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

bool isHeifName(const QString &fileName)
{
    const QString extension = fileExtension(fileName);
    return extension == QLatin1String("heic") || extension == QLatin1String("heif");
}

QString photoFormatLabel(const char *format)
{
    return std::strcmp(format, "webp") == 0 ? QStringLiteral("WebP") : QString::fromLatin1(format).toUpper();
}

void refuseFormat(const QString &fileName)
{
    if (isHeifName(fileName)) {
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

CompletePhoto completePhoto(const QByteArray &bytes, const char *format, const QString &name)
{
    if (bytes.isEmpty())
        failDecode(name, photoFormatLabel(format), QStringLiteral("le fichier est vide"));
    if (std::strcmp(format, "jpeg") == 0) {
        const JpegWalk walk = checkJpegWhole(bytes, name);
        if (walk.scans > maxJpegScans)
            failDecode(name, jpegFormat, QStringLiteral("trop de passes (%1) pour une photo").arg(walk.scans));
        return {bytes, walk.profileBytes <= maxColourProfileSize};
    }
    if (std::strcmp(format, "png") == 0) {
        if (!bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
            failDecode(name, QStringLiteral("PNG"), QStringLiteral("ce n'est pas une image PNG"));
        return {bytes};
    }
    if (std::strcmp(format, "bmp") == 0) {
        if (!bytes.startsWith("BM"))
            failDecode(name, QStringLiteral("BMP"), QStringLiteral("ce n'est pas une image BMP"));
        checkBmpWhole(bytes, name);
        return {bytes};
    }
    if (std::strcmp(format, "webp") == 0)
        return {completeWebp(bytes, name)};
    return {gifFirstFrame(bytes, name)};
}
