#include "webpreader.h"

#include "errors.h"
#include "imagereading.h"
#include "photolimits.h"

#include <QColorSpace>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// libwebp is handed the data in slices, so that a stop is heard between
// them. What a slice costs varies a thousandfold (a real photo takes a few
// hundred bytes a row, a smooth picture a few), so once rows come out each
// slice is as long as the rows of the last took bytes for about
// sliceTime. Until then (a lossy picture's first partition, a lossless
// one's headers) no row decodes and a slice costs next to nothing: it
// doubles, up to firstSlices, so as not to overshoot the first rows by
// much.
constexpr size_t smallestSlice = 1024;
constexpr size_t firstSlices = 64 * 1024;
constexpr size_t largestSlice = 4 * 1024 * 1024;
constexpr double sliceTime = 10; // milliseconds

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr WEBP_CSP_MODE argb32Mode = MODE_BGRA; // QImage::Format_ARGB32 in memory
#else
constexpr WEBP_CSP_MODE argb32Mode = MODE_ARGB;
#endif

const QString webpFormat = QStringLiteral("WebP");

[[noreturn]] void failCorrupt(const QString &name)
{
    failDecode(name, webpFormat, QStringLiteral("les données de l'image sont corrompues"));
}

[[noreturn]] void failStatus(const QString &name, VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        failDecode(name, webpFormat, systemErrorText(ENOMEM));
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        failDecode(name, webpFormat, QStringLiteral("ce codage WebP n'est pas pris en charge"));
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED:
        failTruncated(name, webpFormat);
    default:
        failCorrupt(name);
    }
}

struct DemuxDeleter {
    void operator()(WebPDemuxer *demux) const { WebPDemuxDelete(demux); }
};
using Demux = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

struct DecoderDeleter {
    void operator()(WebPIDecoder *decoder) const { WebPIDelete(decoder); }
};

// The demuxer only points into `bytes`, which must outlive it.
Demux demuxOf(const QByteArray &bytes, const QString &name)
{
    const WebPData data{reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
    Demux demux(WebPDemux(&data));
    if (!demux)
        failCorrupt(name);
    return demux;
}

QSize canvasOf(const WebPDemuxer *demux)
{
    const auto side = [&](WebPFormatFeature feature) {
        return int(std::min<uint32_t>(WebPDemuxGetI(demux, feature), 1u << 30));
    };
    return QSize(side(WEBP_FF_CANVAS_WIDTH), side(WEBP_FF_CANVAS_HEIGHT));
}

// A profile beyond the bound is no real one; the photo is read as sRGB
// then, as a PNG's is.
QColorSpace profileOf(const WebPDemuxer *demux)
{
    if (!(WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG))
        return {};
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, "ICCP", 1, &chunk))
        return {};
    QColorSpace space;
    if (qint64(chunk.chunk.size) <= maxColourProfileSize) {
        space = QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char *>(chunk.chunk.bytes), qsizetype(chunk.chunk.size)));
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    return space;
}

} // namespace

QSize readWebpSize(const QByteArray &bytes, const QString &name)
{
    return canvasOf(demuxOf(bytes, name).get());
}

std::optional<QImage> readWebp(const QByteArray &bytes, const QString &name, QRect clip, QSize scaledSize,
                               const PhotoProgress &progress)
{
    const Demux demux = demuxOf(bytes, name);
    if (clip.isNull())
        clip = QRect(QPoint(0, 0), canvasOf(demux.get()));
    if (!scaledSize.isValid())
        scaledSize = clip.size();
    WebPIterator frameIterator;
    if (!WebPDemuxGetFrame(demux.get(), 1, &frameIterator))
        failCorrupt(name);
    const QRect frame(frameIterator.x_offset, frameIterator.y_offset, frameIterator.width, frameIterator.height);
    const WebPData data = frameIterator.fragment;
    WebPDemuxReleaseIterator(&frameIterator);

    QImage image(scaledSize, QImage::Format_ARGB32);
    if (image.isNull())
        failDecode(name, webpFormat, systemErrorText(ENOMEM));
    image.setColorSpace(profileOf(demux.get()));
    // An animation's first frame may cover only part of the canvas; the
    // rest starts transparent.
    if (!frame.contains(clip))
        image.fill(Qt::transparent);
    const QRect part = clip.intersected(frame);
    if (part.isEmpty())
        return image;
    const double sx = double(scaledSize.width()) / clip.width();
    const double sy = double(scaledSize.height()) / clip.height();
    const auto onImage = [](int at, int from, double scale, int limit) {
        return std::clamp(int(std::lround((at - from) * scale)), 0, limit);
    };
    const int x0 = onImage(part.left(), clip.left(), sx, image.width());
    const int x1 = onImage(part.left() + part.width(), clip.left(), sx, image.width());
    const int y0 = onImage(part.top(), clip.top(), sy, image.height());
    const int y1 = onImage(part.top() + part.height(), clip.top(), sy, image.height());
    if (x1 <= x0 || y1 <= y0)
        return image;

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        failCorrupt(name);
    if (part != frame) {
        config.options.use_cropping = 1;
        config.options.crop_left = part.left() - frame.left();
        config.options.crop_top = part.top() - frame.top();
        config.options.crop_width = part.width();
        config.options.crop_height = part.height();
    }
    if (x1 - x0 != part.width() || y1 - y0 != part.height()) {
        config.options.use_scaling = 1;
        config.options.scaled_width = x1 - x0;
        config.options.scaled_height = y1 - y0;
    }
    config.output.colorspace = argb32Mode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.scanLine(y0) + qsizetype(x0) * 4;
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.bytesPerLine()) * size_t(y1 - y0 - 1) + size_t(x1 - x0) * 4;

    const std::unique_ptr<WebPIDecoder, DecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
    if (!decoder)
        failCorrupt(name);
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    size_t slice = 4 * 1024;
    int rows = 0;
    for (size_t fed = 0; status == VP8_STATUS_SUSPENDED && fed < data.size;) {
        const size_t given = std::min(data.size - fed, slice);
        fed += given;
        const auto started = std::chrono::steady_clock::now();
        status = WebPIUpdate(decoder.get(), data.bytes, fed);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        int decodedRows = rows;
        WebPIDecGetRGB(decoder.get(), &decodedRows, nullptr, nullptr, nullptr);
        if (decodedRows > rows) {
            const double newRows = decodedRows - rows;
            const double bytesPerRow = double(given) / newRows;
            const double msPerRow = std::max(took.count(), 0.01) / newRows;
            slice = size_t(std::clamp(bytesPerRow * sliceTime / msPerRow, double(smallestSlice), double(largestSlice)));
        } else {
            // A lossless picture starts again from its last checkpoint: a
            // slice that stops short of the next one is doubled.
            slice = std::min(rows == 0 ? firstSlices : largestSlice, slice * 2);
        }
        rows = decodedRows;
        if (progress && !progress(int(99 * double(fed) / double(data.size))))
            return std::nullopt;
    }
    if (status != VP8_STATUS_OK)
        failStatus(name, status);
    return image;
}
