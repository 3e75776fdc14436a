#include "picturechecks.h"

#include "cardsetlimits.h"

#include <QtEndian>

#include <cstring>

namespace {

// Every row of an uncompressed picture must be in the file, and a
// run-length picture must write every pixel of every row.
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

// Nothing for a header that Qt's reader refuses anyway.
std::optional<BmpLayout> readBmpLayout(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    if (bytes.size() < BMP_FILE_HEADER_SIZE + 4 || p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    const qint64 dataOffset = qFromLittleEndian<quint32>(p + 10);
    const qint64 headerSize = qFromLittleEndian<quint32>(p + 14);
    BmpLayout layout;
    qint64 colours = 0;
    int paletteEntry = 4;
    if (headerSize == BMP_CORE_HEADER_SIZE) {
        if (bytes.size() < BMP_FILE_HEADER_SIZE + BMP_CORE_HEADER_SIZE)
            return std::nullopt;
        layout.width = qFromLittleEndian<quint16>(p + 18);
        layout.height = qFromLittleEndian<quint16>(p + 20);
        layout.bitCount = qFromLittleEndian<quint16>(p + 24);
        paletteEntry = 3;
    } else if (headerSize >= BMP_INFO_HEADER_SIZE) {
        if (bytes.size() < BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE)
            return std::nullopt;
        layout.width = qFromLittleEndian<qint32>(p + 18);
        layout.height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
        layout.bitCount = qFromLittleEndian<quint16>(p + 28);
        layout.compression = qFromLittleEndian<quint32>(p + 30);
        colours = qFromLittleEndian<quint32>(p + 46);
    } else {
        return std::nullopt;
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
    if (layout.width <= 0 || layout.height <= 0)
        return std::nullopt;
    return layout;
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

} // namespace

BmpCoverage bmpCoverage(const QByteArray &bytes)
{
    const std::optional<BmpLayout> layout = readBmpLayout(bytes);
    if (!layout)
        return BmpCoverage::Whole;
    switch (layout->compression) {
    case BMP_RGB:
    case BMP_BITFIELDS:
    case BMP_ALPHA_BITFIELDS: {
        // Both sides come from the header: the rows' size times their number
        // may pass 64 bits, the bytes there are per row may not.
        const qint64 stride = (layout->width * layout->bitCount + 31) / 32 * 4;
        const qint64 available = bytes.size() - layout->dataStart;
        if (available < 0 || (stride > 0 && available / stride < layout->height))
            return BmpCoverage::RowsMissing;
        break;
    }
    case BMP_RLE8:
    case BMP_RLE4:
        if (!rleCoversPicture(bytes, *layout))
            return BmpCoverage::RunsLeaveGaps;
        break;
    default:
        break;
    }
    return BmpCoverage::Whole;
}

JpegWalk walkJpeg(const QByteArray &bytes)
{
    using Outcome = JpegWalk::Outcome;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    JpegWalk walk;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return walk;
    static const char profileTag[] = "ICC_PROFILE"; // with its NUL, then two bytes of numbering
    constexpr qsizetype profileHeader = sizeof profileTag + 2;
    qsizetype pos = 2;
    int metadataSegments = 0;
    qint64 metadataBytes = 0;
    const auto ended = [&](Outcome outcome) {
        walk.outcome = outcome;
        return walk;
    };
    while (true) {
        while (pos < size && data[pos] != 0xFF) // stray bytes between segments
            ++pos;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return ended(Outcome::EndsEarly);
        const unsigned char marker = data[pos++];
        if (marker == 0xD9)
            return ended(Outcome::Whole);
        const bool standalone = marker == 0x00 || marker == 0x01 || marker == 0xD8
            || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone)
            continue;
        if (size - pos < 2)
            return ended(Outcome::EndsEarly);
        const qsizetype length = qFromBigEndian<quint16>(data + pos);
        if (length < 2 || size - pos < length)
            return ended(Outcome::EndsEarly);
        // Application data and comments: libjpeg keeps some of them in a
        // list that it walks to its end for each new one, so that their
        // number costs its square.
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            if (++metadataSegments > maxJpegMetadataSegments)
                return ended(Outcome::TooManySegments);
            metadataBytes += length - 2;
            if (metadataBytes > maxJpegMetadataBytes)
                return ended(Outcome::MetadataTooLarge);
            if (marker == 0xE2 && length - 2 >= profileHeader
                && std::memcmp(data + pos + 2, profileTag, sizeof profileTag) == 0)
                walk.profileBytes += length - 2 - profileHeader;
        }
        pos += length;
        if (marker != 0xDA)
            continue;
        ++walk.scans;
        // Entropy-coded data: 0xFF is followed by a stuffed zero or a restart
        // marker inside it; any other marker ends it.
        while (true) {
            const void *ff = std::memchr(data + pos, 0xFF, size_t(size - pos));
            if (!ff)
                return ended(Outcome::EndsEarly);
            pos = static_cast<const unsigned char *>(ff) - data;
            if (pos + 1 >= size)
                return ended(Outcome::EndsEarly);
            const unsigned char next = data[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else
                break;
        }
    }
}
