/*
 * Reads JPEG data through libjpeg: either the size, orientation and scan layout alone, or the
 * pixels of one part at a scale counted in eighths. Both entry points build a Decompressor, then
 * run small steps over its Session in the order libjpeg needs: header, profile, output size,
 * start, rows, finish. The Session is shared with libjpeg's callbacks, which feed it the bytes,
 * report progress and record why they gave up before jumping out. A failed step returns false, and
 * its caller turns the recorded failure into a refusal or, for a stop, an empty result.
 */
#include "jpegreader.h"

#include "errors.h"
#include "imagereading.h"
#include "photolimits.h"

#include <QColorSpace>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg is handed the bytes in slices, so that a stop is heard between
// them while it reads markers and scans.
constexpr size_t sliceSize = 64 * 1024;

// What libjpeg may reserve for the picture's coefficients, beyond which it
// refuses rather than allocate: a progressive CMYK picture of
// maxMultiScanJpegPixels and room to spare.
constexpr long maxDecoderMemory = 160L * 1024 * 1024;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// A QRgb is 0xffRRGGBB, so a little-endian machine holds its blue byte first. Asking libjpeg for
// that order lets readJpeg() copy rows without converting pixels.
constexpr J_COLOR_SPACE rgb32Space = JCS_EXT_BGRX; // QImage::Format_RGB32 in memory
#else
constexpr J_COLOR_SPACE rgb32Space = JCS_EXT_XRGB;
#endif

// Error comes with libjpeg's message code in Session::code; EndedEarly and Stopped are decided by
// the callbacks here and set no code.
enum class Failure { None, Error, EndedEarly, Stopped };

// libjpeg reports failure by a long jump, back into the function that set
// it; everything it touches between is plain C data, and C++ objects live
// outside.
struct Session {
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_source_mgr source {};
    jpeg_progress_mgr monitor {};
    std::jmp_buf jump {};
    const JOCTET *data = nullptr;
    size_t size = 0;
    // Bytes handed to libjpeg so far, not bytes it has consumed: this moves on by a slice at a
    // time.
    size_t fed = 0;
    const PhotoProgress *progress = nullptr;
    int percent = 0;
    Failure failure = Failure::None;
    int code = 0;
};

Session &sessionOf(j_common_ptr info)
{
    return *static_cast<Session *>(info->client_data);
}

// The failure is recorded before the jump, which lands in the setjmp() armed last; that step then
// returns false and its caller reads the reason from the Session.
[[noreturn]] void stop(Session &session, Failure failure)
{
    session.failure = failure;
    std::longjmp(session.jump, 1);
}

// libjpeg relies on this callback not returning. The message code is kept so that fail() can
// choose its wording.
void errorExit(j_common_ptr info)
{
    Session &session = sessionOf(info);
    session.code = info->err->msg_code;
    stop(session, Failure::Error);
}

// What libjpeg calls a premature end is a file that stops early, its end
// marker or not; any other warning is about data it could mend.
void emitMessage(j_common_ptr info, int level)
{
    // Levels of zero and above are trace messages; warnings are negative.
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)
        stop(sessionOf(info), Failure::EndedEarly);
    ++info->err->num_warnings;
}

void outputMessage(j_common_ptr) {}

// Returns false when the reading should stop; a missing or empty callback means go on. The
// percentage never falls, even if libjpeg's own estimate does: after 60, a call with 40 reports 60
// again. It is held at 99 because rows may still remain.
bool tell(Session &session, int percent)
{
    session.percent = std::clamp(percent, session.percent, 99);
    return !session.progress || !*session.progress || (*session.progress)(session.percent);
}

// Nothing to prepare: the Session starts with an empty buffer, so libjpeg's first read goes
// straight to fillInput().
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// Hands over the next slice in place, without copying: 150000 bytes go as 65536, 65536 and 18928.
// It either returns TRUE or jumps, so libjpeg never suspends for want of data and the steps need
// not handle that case.
boolean fillInput(j_decompress_ptr info)
{
    Session &session = sessionOf(reinterpret_cast<j_common_ptr>(info));
    // The structure walk found the end marker within the bytes, so libjpeg
    // asks for more only when it has lost its way in broken data.
    if (session.fed >= session.size)
        stop(session, Failure::EndedEarly);
    if (!tell(session, session.percent))
        stop(session, Failure::Stopped);
    const size_t length = std::min(sliceSize, session.size - session.fed);
    info->src->next_input_byte = session.data + session.fed;
    info->src->bytes_in_buffer = length;
    session.fed += length;
    return TRUE;
}

// Drops whole slices until the rest of the skip lies in the buffer. With 1000 bytes buffered,
// skipping 70000 leaves 69000, then 3464 after a full slice, and the pointer advances by those. A
// skip past the end leaves the loop through the jump in fillInput().
void skipInput(j_decompress_ptr info, long count)
{
    while (count > long(info->src->bytes_in_buffer)) {
        count -= long(info->src->bytes_in_buffer);
        info->src->bytes_in_buffer = 0;
        fillInput(info);
    }
    if (count > 0) {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= size_t(count);
    }
}

// Counts finished passes plus the fraction of the current one: halfway through the second of two
// passes is 1.5 / 2, so 75. The limits are raised to at least 1 to avoid dividing by zero.
void monitorProgress(j_common_ptr info)
{
    const jpeg_progress_mgr &p = *info->progress;
    const double passes = std::max(1, p.total_passes);
    const double done = p.completed_passes + double(p.pass_counter) / std::max(1L, p.pass_limit);
    if (!tell(sessionOf(info), int(100 * done / passes)))
        stop(sessionOf(info), Failure::Stopped);
}

// Owns libjpeg's state for one read of `bytes`.
class Decompressor {
public:
    // Keeps pointers to the bytes and the callback, not copies, so both must outlive this object.
    Decompressor(const QByteArray &bytes, const PhotoProgress *progress)
    {
        Session &s = m_session;
        s.info.err = jpeg_std_error(&s.errors);
        s.errors.error_exit = errorExit;
        s.errors.emit_message = emitMessage;
        s.errors.output_message = outputMessage;
        s.info.client_data = &s;
        s.data = reinterpret_cast<const JOCTET *>(bytes.constData());
        s.size = size_t(bytes.size());
        s.progress = progress;
        s.source.init_source = initSource;
        s.source.fill_input_buffer = fillInput;
        s.source.skip_input_data = skipInput;
        s.source.resync_to_restart = jpeg_resync_to_restart;
        s.source.term_source = termSource;
        s.monitor.progress_monitor = monitorProgress;
        m_created = create(s);
    }
    ~Decompressor()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_session.info);
    }
    // The libjpeg structure points back into m_session for its errors, source, progress and client
    // data, so a copy would still refer to the first object.
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;

    bool isValid() const { return m_created; }
    Session &session() { return m_session; }
    jpeg_decompress_struct &info() { return m_session.info; }

private:
    static bool create(Session &s)
    {
        if (setjmp(s.jump))
            return false;
        // This call clears the structure except for err and client_data, and creates the memory
        // manager. The source, monitor and memory limit can therefore only be set after it.
        jpeg_create_decompress(&s.info);
        s.info.src = &s.source;
        s.info.progress = &s.monitor;
        s.info.mem->max_memory_to_use = maxDecoderMemory;
        return true;
    }

    Session m_session;
    bool m_created = false;
};

bool readHeader(Session &s, bool withProfile)
{
    if (setjmp(s.jump))
        return false;
    // libjpeg drops application markers unless told beforehand to keep them. APP1 holds the EXIF
    // block and APP2 the pieces of the colour profile; 0xFFFF keeps a marker of any length whole.
    jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);
    if (withProfile)
        jpeg_save_markers(&s.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&s.info, TRUE);
    return true;
}

// A picture with no usable profile is not a failure: `*profile` is then null and the result still
// true. Otherwise the caller must release the profile with free().
bool readProfile(Session &s, JOCTET **profile, unsigned *length)
{
    if (setjmp(s.jump))
        return false;
    if (!jpeg_read_icc_profile(&s.info, profile, length))
        *profile = nullptr;
    return true;
}

// Must run between the header and start(). At 3 eighths, a picture 4000 wide comes out 1500 wide.
bool calculateSize(Session &s, int eighths)
{
    if (setjmp(s.jump))
        return false;
    s.info.scale_num = unsigned(eighths);
    s.info.scale_denom = 8;
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so readJpeg() does that last conversion.
    // Both output spaces take four bytes a pixel.
    s.info.out_color_space = cmyk ? JCS_CMYK : rgb32Space;
    jpeg_calc_output_dimensions(&s.info);
    return true;
}

// Starts the decompression and skips to the rows and columns wanted. The
// columns actually decoded start at `*left` (libjpeg widens a crop to its
// blocks).
bool start(Session &s, JDIMENSION *left, JDIMENSION width, JDIMENSION top)
{
    if (setjmp(s.jump))
        return false;
    jpeg_start_decompress(&s.info);
    // The crop is only allowed once decompression has started and before any row is read or
    // skipped. It also changes output_width to the widened width.
    if (*left > 0 || width < s.info.output_width)
        jpeg_crop_scanline(&s.info, left, &width);
    if (top > 0)
        jpeg_skip_scanlines(&s.info, top);
    return true;
}

// Each step arms its own setjmp(), because a jump into a function that has already returned is
// undefined.
bool readRow(Session &s, JSAMPROW row)
{
    if (setjmp(s.jump))
        return false;
    return jpeg_read_scanlines(&s.info, &row, 1) == 1;
}

bool finish(Session &s, bool wholePicture)
{
    if (setjmp(s.jump))
        return false;
    // jpeg_finish_decompress() raises an error when rows are left unread, so a read that ends
    // above the last row is abandoned instead.
    if (wholePicture)
        jpeg_finish_decompress(&s.info);
    else
        jpeg_abort_decompress(&s.info);
    return true;
}

[[noreturn]] void fail(const Session &s, const QString &name)
{
    const QString format = QStringLiteral("JPEG");
    if (s.failure == Failure::EndedEarly)
        failTruncated(name, format);
    switch (s.code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_BAD_ALLOC_CHUNK:
        failDecode(name, format, systemErrorText(ENOMEM));
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE:
    case JERR_COMPONENT_COUNT:
    case JERR_BAD_PRECISION:
        failDecode(name, format, QStringLiteral("ce codage JPEG n'est pas pris en charge"));
    default:
        failDecode(name, format, QStringLiteral("les données de l'image sont corrompues"));
    }
}

// After a step that failed: nothing when the reading was stopped, else the
// refusal.
std::optional<QImage> stoppedOr(const Session &s, const QString &name)
{
    if (s.failure == Failure::Stopped)
        return std::nullopt;
    fail(s, name);
}

// The orientation (1 to 8) of an EXIF block, 1 when it says none: the
// Orientation tag of the first image directory, a SHORT.
int exifOrientation(const JOCTET *data, size_t length)
{
    // Six bytes of prefix and the eight-byte TIFF header: with these present, the reads up to the
    // directory offset stay inside the block.
    if (length < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const JOCTET *tiff = data + 6;
    const size_t size = length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto u16 = [&](size_t at) -> quint32 {
        return little ? quint32(tiff[at] | tiff[at + 1] << 8) : quint32(tiff[at] << 8 | tiff[at + 1]);
    };
    const auto u32 = [&](size_t at) -> quint32 {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42)
        return 1;
    // Offsets count from the TIFF header, not from the prefix. They are held in 64 bits so that a
    // huge offset cannot wrap round and pass the checks below.
    const quint64 directory = u32(4);
    if (directory + 2 > size)
        return 1;
    const quint32 entries = u16(size_t(directory));
    for (quint32 i = 0; i < entries; ++i) {
        // Entries take 12 bytes after a two-byte count: with the directory at 8, the first is at
        // 10 and the second at 22. Each holds the tag at 0, its type at 2 and its value at 8.
        const quint64 at = directory + 2 + 12 * quint64(i);
        if (at + 12 > size)
            return 1;
        if (u16(size_t(at)) != 0x0112)
            continue;
        const quint32 value = u16(size_t(at) + 8);
        return u16(size_t(at) + 2) == 3 && value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

// As Qt's readers map the EXIF orientations.
QImageIOHandler::Transformations transformationOf(int orientation)
{
    switch (orientation) {
    case 2: return QImageIOHandler::TransformationMirror;
    case 3: return QImageIOHandler::TransformationRotate180;
    case 4: return QImageIOHandler::TransformationFlip;
    case 5: return QImageIOHandler::TransformationFlipAndRotate90;
    case 6: return QImageIOHandler::TransformationRotate90;
    case 7: return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8: return QImageIOHandler::TransformationRotate270;
    default: return QImageIOHandler::TransformationNone;
    }
}

QImageIOHandler::Transformations orientationOf(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        // APP1 also carries other data, such as XMP, hence the prefix check. The first EXIF block
        // decides, even if it gives no orientation.
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6
            && std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return transformationOf(exifOrientation(marker->data, marker->data_length));
    }
    return QImageIOHandler::TransformationNone;
}

} // namespace

JpegHeader readJpegHeader(const QByteArray &bytes, const QString &name)
{
    Decompressor jpeg(bytes, nullptr);
    if (!jpeg.isValid() || !readHeader(jpeg.session(), false))
        fail(jpeg.session(), name);
    const jpeg_decompress_struct &info = jpeg.info();
    JpegHeader header;
    header.stored = QSize(int(std::min<JDIMENSION>(info.image_width, 1 << 30)),
                          int(std::min<JDIMENSION>(info.image_height, 1 << 30)));
    header.orientation = orientationOf(info);
    // A file with several scans makes libjpeg hold the coefficients of the whole picture, even
    // when only a part is wanted.
    header.buffersWholePicture = jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct *>(&info));
    return header;
}

// `clip` is in full-size pixels as the file stores them, before orientation, and a null one means
// the whole picture. The result is at the reduced scale and not yet oriented; nullopt means
// `progress` stopped the reading.
std::optional<QImage> readJpeg(const QByteArray &bytes, const QString &name, QRect clip, int eighths,
                               bool withProfile, const PhotoProgress &progress)
{
    Q_ASSERT(eighths >= 1 && eighths <= 8);
    Decompressor jpeg(bytes, &progress);
    Session &s = jpeg.session();
    if (!jpeg.isValid())
        fail(s, name);
    if (!readHeader(s, withProfile))
        return stoppedOr(s, name);

    QColorSpace space;
    if (withProfile) {
        JOCTET *profile = nullptr;
        unsigned length = 0;
        if (!readProfile(s, &profile, &length))
            return stoppedOr(s, name);
        if (profile) {
            space = QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char *>(profile), int(length)));
            std::free(profile);
        }
    }
    if (!calculateSize(s, eighths))
        return stoppedOr(s, name);
    const qint64 width = s.info.output_width;
    const qint64 height = s.info.output_height;
    if (clip.isNull())
        clip = QRect(0, 0, int(s.info.image_width), int(s.info.image_height));
    // The near edges round down and the far ones up, so that partly covered pixels are kept. At 3
    // eighths, columns 101 to 150 give 303 / 8 = 37 and (453 + 7) / 8 = 57, so 20 columns from 37.
    const auto down = [eighths](qint64 v) { return v * eighths / 8; };
    const auto up = [eighths](qint64 v) { return (v * eighths + 7) / 8; };
    const qint64 x0 = std::clamp<qint64>(down(clip.left()), 0, width - 1);
    const qint64 y0 = std::clamp<qint64>(down(clip.top()), 0, height - 1);
    // At least one column is kept: a clip lying wholly beyond the right edge gives the last one.
    const qint64 x1 = std::clamp<qint64>(up(qint64(clip.left()) + clip.width()), x0 + 1, width);
    const qint64 y1 = std::clamp<qint64>(up(qint64(clip.top()) + clip.height()), y0 + 1, height);

    QImage image(int(x1 - x0), int(y1 - y0), QImage::Format_RGB32);
    if (image.isNull())
        failDecode(name, QStringLiteral("JPEG"), systemErrorText(ENOMEM));
    JDIMENSION left = JDIMENSION(x0);
    if (!start(s, &left, JDIMENSION(x1 - x0), JDIMENSION(y0)))
        return stoppedOr(s, name);
    const bool cmyk = s.info.out_color_space == JCS_CMYK;
    // Allocated after start(), once the crop has settled output_width.
    std::vector<JSAMPLE> row(size_t(s.info.output_width) * size_t(s.info.output_components));
    // Columns decoded before the first one wanted: if the crop moved 37 back to 32, five are
    // passed over in each row.
    const size_t skip = size_t(x0 - qint64(left));
    for (qint64 y = y0; y < y1; ++y) {
        if (!readRow(s, row.data()))
            return stoppedOr(s, name);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y - y0)));
        if (!cmyk) {
            std::memcpy(out, row.data() + skip * 4, size_t(image.width()) * 4);
            continue;
        }
        // Photoshop, nearly the only writer of CMYK JPEGs, stores them
        // inverted; so does Qt's reader take them.
        const JSAMPLE *in = row.data() + skip * 4;
        for (int x = 0; x < image.width(); ++x, in += 4) {
            const int k = in[3];
            // Inverted, 255 means no ink, so each colour is simply scaled by black: 200 with a
            // black of 128 gives 25600 / 255 = 100.
            out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        }
    }
    if (!finish(s, y1 == height))
        return stoppedOr(s, name);
    // This only labels the pixels with their colour space; it converts nothing.
    image.setColorSpace(space);
    return image;
}
