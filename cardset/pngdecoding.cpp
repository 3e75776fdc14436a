#include "pngdecoding.h"

#include "cardsetlimits.h"
#include "errors.h"

#include <QColorSpace>
#include <QPointF>
#include <QtEndian>

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <utility>
#include <vector>

// PNG goes through libpng itself rather than Qt's reader: libpng can be told
// to skip every chunk the pixels do not need and to bound what it allocates,
// and its transforms turn a 16-bit picture with a transparent colour into
// the right 8-bit pixels, which Qt 6.4's reader does not.

namespace {

constexpr qsizetype PNG_SIGNATURE_SIZE = 8;
constexpr qsizetype PNG_CHUNK_OVERHEAD = 12; // length, type, CRC
constexpr quint32 PNG_MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

QSize sizeFromIhdr(const char *data)
{
    const quint32 width = qFromBigEndian<quint32>(data);
    const quint32 height = qFromBigEndian<quint32>(data + 4);
    if (width == 0 || height == 0 || width > PNG_MAX_CHUNK_LENGTH || height > PNG_MAX_CHUNK_LENGTH)
        return {};
    return QSize(int(width), int(height));
}

bool hasSignature(const QByteArray &bytes)
{
    return bytes.size() >= PNG_SIGNATURE_SIZE
        && std::memcmp(bytes.constData(), "\x89PNG\r\n\x1a\n", PNG_SIGNATURE_SIZE) == 0;
}

bool isChunkType(const char *type)
{
    for (int i = 0; i < 4; ++i) {
        const char c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

[[noreturn]] void failPng(const QString &origin, const QString &why)
{
    failDecode(origin, QStringLiteral("PNG"), why);
}

struct ChunkWalk {
    QSize size;
    qsizetype streamLength = 0;
    // Where the first IDAT chunk starts, and each IDAT's data as (start, length).
    qsizetype firstIdat = 0;
    std::vector<std::pair<qsizetype, qsizetype>> idatData;
    // Only the chunks a card keeps (isKeptChunk), each well formed.
    bool keptChunksOnly = true;
};

// The chunks a stream written into a set may hold: those that make the
// picture our readers draw (IHDR, PLTE, tRNS, IDAT, IEND) and pHYs, the
// 9 bytes of pixel size that Qt's writer, and so every set this program
// ever wrote, puts in. Colour chunks (gAMA, cHRM, sRGB, iCCP) go: the
// programs draw without them, so another reader would show colours the
// game never shows, and an iCCP is compressed, a bomb as a zTXt is. Texts,
// EXIF and unknown chunks go for the same reason.
bool isKeptChunk(const char *type, quint32 length)
{
    for (const char *kept : {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}) {
        if (std::memcmp(type, kept, 4) == 0)
            return true;
    }
    return std::memcmp(type, "pHYs", 4) == 0 && length == 9;
}

// Walks the chunks from the signature to IEND without decoding any, so that
// a stream is judged by its layout before libpng reserves anything: it must
// start with IHDR, end with IEND within the bytes, and carry at most
// maxPngAncillaryBytes of chunks that the pixels do not need.
ChunkWalk walkChunks(const QByteArray &bytes, const QString &origin, const PngReading &reading)
{
    if (!hasSignature(bytes))
        failPng(origin, QStringLiteral("signature PNG absente"));
    ChunkWalk walk;
    qint64 ancillary = 0;
    qsizetype pos = PNG_SIGNATURE_SIZE;
    for (bool first = true;; first = false) {
        if (bytes.size() - pos < PNG_CHUNK_OVERHEAD)
            failPng(origin, QStringLiteral("les données s'arrêtent avant la fin de l'image (bloc IEND absent)"));
        const char *chunk = bytes.constData() + pos;
        const quint32 length = qFromBigEndian<quint32>(chunk);
        const char *type = chunk + 4;
        if (length > PNG_MAX_CHUNK_LENGTH || !isChunkType(type))
            failPng(origin, QStringLiteral("bloc invalide à la position %1").arg(pos));
        if (qint64(bytes.size() - pos - PNG_CHUNK_OVERHEAD) < qint64(length))
            failPng(origin, QStringLiteral("les données s'arrêtent au milieu d'un bloc « %1 »")
                                .arg(QLatin1String(type, 4)));
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                failPng(origin, QStringLiteral("en-tête invalide"));
            walk.size = sizeFromIhdr(type + 4);
            if (!walk.size.isValid())
                failPng(origin, QStringLiteral("en-tête invalide"));
        }
        // Lower case first letter: ancillary, by the format's own rule.
        if (reading.boundAncillary && (type[0] & 0x20)) {
            ancillary += PNG_CHUNK_OVERHEAD + length;
            if (ancillary > maxPngAncillaryBytes) {
                failPng(origin, QStringLiteral("les blocs annexes (textes, métadonnées) dépassent %1 Ko")
                                    .arg(maxPngAncillaryBytes / 1024));
            }
        }
        if (!isKeptChunk(type, length))
            walk.keptChunksOnly = false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (walk.idatData.empty())
                walk.firstIdat = pos;
            walk.idatData.emplace_back(pos + 8, qsizetype(length));
        }
        pos += PNG_CHUNK_OVERHEAD + qsizetype(length);
        // No set could hold a longer stream, and ten of them bound what a
        // set's pictures cost beyond their pixels.
        if (pos > reading.maxStreamLength) {
            failPng(origin, QStringLiteral("le flux dépasse %1 Ko, la limite d'une image")
                                .arg(reading.maxStreamLength / 1024));
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            if (walk.idatData.empty())
                failPng(origin, QStringLiteral("aucune donnée d'image (bloc IDAT absent)"));
            walk.streamLength = pos;
            return walk;
        }
    }
}

// The IDAT data that lies at or after `pos` in the stream.
qint64 imageDataFrom(const ChunkWalk &walk, qsizetype pos)
{
    qint64 left = 0;
    for (const auto &[start, length] : walk.idatData)
        left += qBound<qint64>(0, start + length - qMax(pos, start), length);
    return left;
}

// libpng reports failure by a long jump; everything it touches between the
// jump buffer and the jump is plain C data, and C++ objects live outside.
struct PngSession {
    png_bytepp rows = nullptr;
    int width = 0;
    bool hasAlpha = false;
    bool interlaced = false;
    bool complained = false; // a warning: a bad CRC, a wrong checksum, data after the rows
    char message[200] = {};
};

void recordError(png_structp png, png_const_charp message)
{
    auto *session = static_cast<PngSession *>(png_get_error_ptr(png));
    std::strncpy(session->message, message, sizeof session->message - 1);
    png_longjmp(png, 1);
}

void recordWarning(png_structp png, png_const_charp)
{
    static_cast<PngSession *>(png_get_error_ptr(png))->complained = true;
}

// Sets the transforms once the header is read. The output is one 32-bit
// pixel per column in QImage's byte order: BGRA in memory on a little-endian
// machine, with the filler byte 0xFF where there is no alpha.
void startRows(png_structp png, png_infop info)
{
    auto *session = static_cast<PngSession *>(png_get_progressive_ptr(png));
    const int colorType = png_get_color_type(png, info);
    session->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!session->hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
#else
    png_set_swap_alpha(png);
#endif
    session->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(session->width) * 4)
        png_error(png, "format de pixels inattendu");
}

// An interlaced picture's passes come as rows of every eighth, fourth or
// second pixel; each is put in place here, which costs a third of what
// libpng's own interlace handling does for the largest pictures.
void takeRow(png_structp png, png_bytep row, png_uint_32 y, int pass)
{
    auto *session = static_cast<PngSession *>(png_get_progressive_ptr(png));
    if (!row)
        return;
    if (!session->interlaced) {
        std::memcpy(session->rows[y], row, size_t(session->width) * 4);
        return;
    }
    auto *out = reinterpret_cast<quint32 *>(session->rows[PNG_ROW_FROM_PASS_ROW(y, pass)]);
    const int step = 1 << PNG_PASS_COL_SHIFT(pass);
    int x = int(PNG_PASS_START_COL(pass));
    for (png_bytep pixel = row; x < session->width; x += step, pixel += 4)
        std::memcpy(out + x, pixel, 4);
}

bool feed(png_structp png, png_infop info, const QByteArray &stream, qsizetype from, qsizetype length)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_process_data(png, info,
                     reinterpret_cast<png_bytep>(const_cast<char *>(stream.constData() + from)),
                     size_t(length));
    return true;
}

// The same test libpng makes before it calls compressed data "extra".
bool rowsComplete(png_structp png, png_infop info, int height)
{
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return png_get_current_pass_number(png) > 6;
    return png_get_current_row_number(png) >= png_uint_32(height);
}

class PngReader {
public:
    explicit PngReader(PngSession &session)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, recordError, recordWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_info)
            png_set_progressive_read_fn(m_png, &session, startRows, takeRow, nullptr);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    bool isValid() const { return m_info != nullptr; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

bool setLimits(png_structp png, const PngReading &reading)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, png_uint_32(reading.maxSide), png_uint_32(reading.maxSide));
    png_set_chunk_malloc_max(png, size_t(reading.maxColourProfile > 0 ? reading.maxColourProfile : maxPngAncillaryBytes));
    png_set_chunk_cache_max(png, 16);
    // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unread, so
    // that no text is ever inflated; a photo's colour chunks are read.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    if (reading.maxColourProfile > 0) {
        static const png_byte colourChunks[] = "gAMA\0cHRM\0sRGB\0iCCP";
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, colourChunks, 4);
    }
    return true;
}

// The colour space the chunks describe, as Qt's own PNG reader takes it: an
// sRGB chunk, else the profile, else the gamma with the primaries of cHRM
// or of sRGB.
QColorSpace colourSpaceOf(png_structp png, png_infop info)
{
    if (png_get_valid(png, info, PNG_INFO_sRGB))
        return QColorSpace::SRgb;
    QColorSpace space;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        space = QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char *>(profile), qsizetype(length)));
    double gamma = 0;
    if (space.isValid() || !png_get_gAMA(png, info, &gamma) || gamma <= 0)
        return space;
    const auto transfer = QColorSpace::TransferFunction::Gamma;
    double wx, wy, rx, ry, gx, gy, bx, by;
    if (png_get_cHRM(png, info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by)) {
        space = QColorSpace(QPointF(wx, wy), QPointF(rx, ry), QPointF(gx, gy), QPointF(bx, by), transfer,
                            float(1 / gamma));
    }
    return space.isValid() ? space : QColorSpace(QColorSpace::Primaries::SRgb, transfer, float(1 / gamma));
}

// libpng's own messages are English and name its insides; the user is
// told what they mean.
QString reasonOf(const char *message)
{
    const auto says = [message](const char *text) { return std::strstr(message, text) != nullptr; };
    if (says("Not enough compressed data") || says("Truncated") || says("unexpected end"))
        return QStringLiteral("les données s'arrêtent avant la fin de l'image");
    if (says("CRC error"))
        return QStringLiteral("un bloc est abîmé (sa somme de contrôle est fausse)");
    if (says("exceeds user limit"))
        return QStringLiteral("l'image est trop grande");
    if (says("memory") || says("alloc"))
        return QStringLiteral("mémoire insuffisante");
    return QStringLiteral("les données de l'image sont corrompues");
}

// The image data is handed to libpng in slices, pushed rather than pulled:
// pulled, libpng inflates whatever follows the last row to find the end of
// the compressed stream, and a megabyte of it can hold a gigabyte of zeros.
// Pushed, it stops inflating at the first byte past the rows, and what is
// left is measured here before it is handed over at all.
constexpr qsizetype sliceSize = 4096;

struct Decoded {
    QImage image;
    bool complained = false;
};

std::optional<Decoded> decodeWithLibpng(const QByteArray &stream, const ChunkWalk &walk, const QString &origin,
                                        const PngReading &reading)
{
    const QSize size = walk.size;
    // Not filled: a picture is handed over only once libpng has written
    // every one of its rows.
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        failPng(origin, QStringLiteral("mémoire insuffisante"));
    std::vector<png_bytep> rows(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        rows[size_t(y)] = image.scanLine(y);

    PngSession session;
    session.rows = rows.data();
    session.width = size.width();
    PngReader reader(session);
    if (!reader.isValid() || !setLimits(reader.png(), reading))
        failPng(origin, QStringLiteral("mémoire insuffisante"));
    png_structp png = reader.png();
    png_infop info = reader.info();
    const auto fail = [&] { failPng(origin, reasonOf(session.message)); };

    if (!feed(png, info, stream, 0, walk.firstIdat))
        fail();
    qsizetype pos = walk.firstIdat;
    const double compressed = double(qMax<qsizetype>(1, stream.size() - walk.firstIdat));
    while (pos < stream.size()) {
        const qsizetype slice = qMin(sliceSize, stream.size() - pos);
        if (!feed(png, info, stream, pos, slice))
            fail();
        pos += slice;
        if (rowsComplete(png, info, size.height()))
            break;
        if (reading.progress && !reading.progress(int(99 * (pos - walk.firstIdat) / compressed)))
            return std::nullopt;
    }
    if (!rowsComplete(png, info, size.height()))
        failPng(origin, QStringLiteral("les données s'arrêtent avant la fin de l'image"));
    const qint64 pastRows = imageDataFrom(walk, pos);
    if (pastRows > maxPngDataPastRows) {
        failPng(origin, QStringLiteral("les données compressées continuent sur %1 octets après la "
                                       "dernière ligne de l'image")
                            .arg(pastRows));
    }
    // The rest is small: libpng checks its CRCs and the end of the
    // compressed stream without inflating more than a row.
    if (pos < stream.size() && !feed(png, info, stream, pos, stream.size() - pos))
        fail();
    if (!session.hasAlpha)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    if (reading.maxColourProfile > 0)
        image.setColorSpace(colourSpaceOf(png, info));
    return Decoded{std::move(image), session.complained};
}

} // namespace

QSize pngHeaderSize(const QByteArray &bytes)
{
    // Signature, then IHDR: length 13, the type, width and height.
    if (!hasSignature(bytes) || bytes.size() < PNG_SIGNATURE_SIZE + 8 + 13
        || std::memcmp(bytes.constData() + PNG_SIGNATURE_SIZE + 4, "IHDR", 4) != 0) {
        return {};
    }
    return sizeFromIhdr(bytes.constData() + PNG_SIGNATURE_SIZE + 8);
}

qsizetype pngStreamLength(const QByteArray &bytes)
{
    if (!hasSignature(bytes))
        return 0;
    qsizetype pos = PNG_SIGNATURE_SIZE;
    while (bytes.size() - pos >= PNG_CHUNK_OVERHEAD) {
        const char *chunk = bytes.constData() + pos;
        const quint32 length = qFromBigEndian<quint32>(chunk);
        if (length > PNG_MAX_CHUNK_LENGTH || qint64(bytes.size() - pos - PNG_CHUNK_OVERHEAD) < qint64(length))
            return 0;
        pos += PNG_CHUNK_OVERHEAD + qsizetype(length);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return pos;
    }
    return 0;
}

std::optional<DecodedPng> decodePngWith(const QByteArray &bytes, const QString &origin, const PngReading &reading)
{
    const ChunkWalk walk = walkChunks(bytes, origin, reading);
    if (walk.size.width() > reading.maxSide || walk.size.height() > reading.maxSide) {
        failPng(origin, QStringLiteral("dimensions absurdes (%1 x %2)")
                            .arg(walk.size.width())
                            .arg(walk.size.height()));
    }
    const QByteArray stream = QByteArray::fromRawData(bytes.constData(), walk.streamLength);
    std::optional<Decoded> decoded = decodeWithLibpng(stream, walk, origin, reading);
    if (!decoded)
        return std::nullopt;
    DecodedPng result;
    result.image = std::move(decoded->image);
    result.streamLength = walk.streamLength;
    result.isClean = walk.keptChunksOnly && !decoded->complained;
    return result;
}

DecodedPng decodePngStraight(const QByteArray &bytes, const QString &origin)
{
    return *decodePngWith(bytes, origin, PngReading());
}

DecodedPng decodePngStream(const QByteArray &bytes, const QString &origin)
{
    DecodedPng decoded = decodePngStraight(bytes, origin);
    if (decoded.image.hasAlphaChannel())
        decoded.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}
