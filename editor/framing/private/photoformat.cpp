#include "photoformat.h"

#include "errors.h"
#include "imagereading.h"
#include "photolimits.h"
#include "picturechecks.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

[[noreturn]] void failTruncated(const QString &name, const char *format)
{
    failTruncated(name, photoFormatLabel(format));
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
        failDecode(name, QStringLiteral("PNG"), QStringLiteral("ce n'est pas une image PNG"));
    QByteArray kept = bytes.left(8);
    qsizetype pos = 8;
    bool first = true;
    while (bytes.size() - pos >= 12) {
        const char *chunk = bytes.constData() + pos;
        const qint64 length = qFromBigEndian<quint32>(chunk);
        const char *type = chunk + 4;
        if (length > 0x7FFFFFFF)
            failDecode(name, QStringLiteral("PNG"), QStringLiteral("un bloc annonce une longueur absurde"));
        if (first && std::memcmp(type, "IHDR", 4) != 0)
            failDecode(name, QStringLiteral("PNG"), QStringLiteral("l'en-tête IHDR manque"));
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
        failDecode(name, QStringLiteral("WebP"), QStringLiteral("ce n'est pas une image WebP"));
    const qint64 riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (bytes.size() - 8 < riffSize)
        failTruncated(name, "webp");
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

QString photoFormatLabel(const char *format)
{
    return std::strcmp(format, "webp") == 0 ? QStringLiteral("WebP") : QString::fromLatin1(format).toUpper();
}

void refuseFormat(const QString &fileName)
{
    const QString extension = fileExtension(fileName);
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

CompletePhoto completePhoto(const QByteArray &bytes, const char *format, const QString &name)
{
    if (std::strcmp(format, "jpeg") == 0) {
        const std::optional<int> walked = jpegScansToEnd(bytes);
        if (!walked)
            failTruncated(name, format);
        const int scans = *walked;
        if (scans > maxJpegScans)
            failDecode(name, photoFormatLabel(format), QStringLiteral("trop de passes (%1) pour une photo").arg(scans));
        return {bytes, scans};
    }
    if (std::strcmp(format, "png") == 0)
        return {filteredPng(bytes, name)};
    if (std::strcmp(format, "bmp") == 0) {
        checkBmpWhole(bytes, name);
        return {bytes};
    }
    if (std::strcmp(format, "webp") == 0)
        return {completeWebp(bytes, name)};
    if (!gifFirstFrameComplete(bytes))
        failTruncated(name, format);
    return {bytes};
}
