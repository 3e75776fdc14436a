#include "pngdecoding.h"

#include "imagereading.h"
#include "zdkapi.h"

#include <QtEndian>

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

// PNG goes through libpng itself rather than Qt's reader: libpng can be told
// to skip every chunk the pixels do not need and to bound what it allocates,
// and its transforms turn a 16-bit picture with a transparent colour into
// the right 8-bit pixels, which Qt 6.4's reader does not.

namespace {

constexpr qsizetype SignatureSize = 8;
constexpr qsizetype ChunkOverhead = 12; // length, type, CRC
constexpr quint32 MaxChunkLength = 0x7FFFFFFFu;

QSize sizeFromIhdr(const char *data)
{
    const quint32 width = qFromBigEndian<quint32>(data);
    const quint32 height = qFromBigEndian<quint32>(data + 4);
    if (width == 0 || height == 0 || width > MaxChunkLength || height > MaxChunkLength)
        return {};
    return QSize(int(width), int(height));
}

bool hasSignature(const QByteArray &bytes)
{
    return bytes.size() >= SignatureSize
        && std::memcmp(bytes.constData(), "\x89PNG\r\n\x1a\n", SignatureSize) == 0;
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
    failDecode(origin, "png", why);
}

struct ChunkWalk {
    QSize size;
    qsizetype streamLength = 0;
};

// Walks the chunks from the signature to IEND without decoding any, so that
// a stream is judged by its layout before libpng reserves anything: it must
// start with IHDR, end with IEND within the bytes, and carry at most
// MaxPngAncillaryBytes of chunks that the pixels do not need.
ChunkWalk walkChunks(const QByteArray &bytes, const QString &origin)
{
    if (!hasSignature(bytes))
        failPng(origin, QStringLiteral("signature PNG absente."));
    ChunkWalk walk;
    qint64 ancillary = 0;
    qsizetype pos = SignatureSize;
    for (bool first = true;; first = false) {
        if (bytes.size() - pos < ChunkOverhead)
            failPng(origin, QStringLiteral("les données s'arrêtent avant la fin de l'image (bloc IEND absent)."));
        const char *chunk = bytes.constData() + pos;
        const quint32 length = qFromBigEndian<quint32>(chunk);
        const char *type = chunk + 4;
        if (length > MaxChunkLength || !isChunkType(type))
            failPng(origin, QStringLiteral("bloc invalide à la position %1.").arg(pos));
        if (qint64(bytes.size() - pos - ChunkOverhead) < qint64(length))
            failPng(origin, QStringLiteral("les données s'arrêtent au milieu d'un bloc « %1 ».")
                                .arg(QLatin1String(type, 4)));
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                failPng(origin, QStringLiteral("en-tête invalide."));
            walk.size = sizeFromIhdr(type + 4);
            if (!walk.size.isValid())
                failPng(origin, QStringLiteral("en-tête invalide."));
        }
        // Lower case first letter: ancillary, by the format's own rule.
        if (type[0] & 0x20) {
            ancillary += ChunkOverhead + length;
            if (ancillary > MaxPngAncillaryBytes) {
                failPng(origin, QStringLiteral("les blocs annexes (textes, métadonnées) dépassent %1 Ko.")
                                    .arg(MaxPngAncillaryBytes / 1024));
            }
        }
        pos += ChunkOverhead + qsizetype(length);
        // No set could hold a longer stream, and ten of them bound what a
        // set's pictures cost beyond their pixels.
        if (pos > qsizetype(MaxCardsSetEntrySize)) {
            failPng(origin, QStringLiteral("le flux dépasse %1 Ko, la limite d'une image.")
                                .arg(MaxCardsSetEntrySize / 1024));
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            walk.streamLength = pos;
            return walk;
        }
    }
}

// libpng reports failure by a long jump; everything it touches between the
// jump buffer and the jump is plain C data, and C++ objects live outside.
struct PngSession {
    const unsigned char *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char message[200] = {};
};

void readFromSession(png_structp png, png_bytep out, size_t length)
{
    auto *session = static_cast<PngSession *>(png_get_io_ptr(png));
    if (length > session->size - session->pos)
        png_error(png, "les données s'arrêtent avant la fin de l'image");
    std::memcpy(out, session->data + session->pos, length);
    session->pos += length;
}

void recordError(png_structp png, png_const_charp message)
{
    auto *session = static_cast<PngSession *>(png_get_error_ptr(png));
    std::strncpy(session->message, message, sizeof session->message - 1);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Sets libpng's limits and transforms and reads the header. The output is
// one 32-bit pixel per column in QImage's byte order: BGRA in memory on a
// little-endian machine, with the filler byte 0xFF where there is no alpha.
bool startDecoding(png_structp png, png_infop info, bool *hasAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
    png_set_chunk_malloc_max(png, MaxPngAncillaryBytes);
    png_set_chunk_cache_max(png, 16);
    // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unread, so
    // that no text or profile is ever inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    const int colorType = png_get_color_type(png, info);
    *hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!*hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
#else
    png_set_swap_alpha(png);
#endif
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readPixels(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

class PngReader {
public:
    explicit PngReader(PngSession &session)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, recordError, ignoreWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_info)
            png_set_read_fn(m_png, &session, readFromSession);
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

QImage decodeWithLibpng(const QByteArray &stream, QSize size, const QString &origin)
{
    PngSession session;
    session.data = reinterpret_cast<const unsigned char *>(stream.constData());
    session.size = size_t(stream.size());
    PngReader reader(session);
    if (!reader.isValid())
        failPng(origin, QStringLiteral("mémoire insuffisante."));
    bool hasAlpha = false;
    if (!startDecoding(reader.png(), reader.info(), &hasAlpha))
        failPng(origin, QString::fromUtf8(session.message));
    if (png_get_rowbytes(reader.png(), reader.info()) != size_t(size.width()) * 4)
        failPng(origin, QStringLiteral("format de pixels inattendu."));

    // Zero-filled, so that even a decoder fault could not show stale memory.
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        failPng(origin, QStringLiteral("mémoire insuffisante."));
    image.fill(0);
    std::vector<png_bytep> rows(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        rows[size_t(y)] = image.scanLine(y);
    if (!readPixels(reader.png(), rows.data()))
        failPng(origin, QString::fromUtf8(session.message));
    if (!hasAlpha)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

QSize pngHeaderSize(const QByteArray &bytes)
{
    // Signature, then IHDR: length 13, the type, width and height.
    if (!hasSignature(bytes) || bytes.size() < SignatureSize + 8 + 13
        || std::memcmp(bytes.constData() + SignatureSize + 4, "IHDR", 4) != 0) {
        return {};
    }
    return sizeFromIhdr(bytes.constData() + SignatureSize + 8);
}

QImage decodePngStraight(const QByteArray &bytes, const QString &origin, qsizetype *streamLength)
{
    const ChunkWalk walk = walkChunks(bytes, origin);
    if (walk.size.width() > MaxPictureSide || walk.size.height() > MaxPictureSide) {
        failPng(origin, QStringLiteral("dimensions absurdes (%1 x %2).")
                            .arg(walk.size.width())
                            .arg(walk.size.height()));
    }
    const QByteArray stream = QByteArray::fromRawData(bytes.constData(), walk.streamLength);
    QImage image = decodeWithLibpng(stream, walk.size, origin);
    *streamLength = walk.streamLength;
    return image;
}

DecodedPng decodePngStream(const QByteArray &bytes, const QString &origin)
{
    DecodedPng decoded;
    decoded.image = decodePngStraight(bytes, origin, &decoded.streamLength);
    if (decoded.image.hasAlphaChannel())
        decoded.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}
