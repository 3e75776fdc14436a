#include "photosource.h"

#include "errors.h"
#include "inputfile.h"
#include "photoformat.h"
#include "photoreader.h"
#include "resample.h"
#include "zdkapi.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int readShare = 50; // percent of open()'s progress that reading the file takes

// Pixels that a Lanczos-3 tap may reach beyond the frame, plus one for
// rounding.
constexpr double filterReach = 4;

// A picture is read from at least this many source pixels per pixel. The
// decoders' reduced reads drop what is finer than their own pixels, so the
// Lanczos filter after them needs little room; this much keeps a sharper
// version of a large photo read at half or a quarter of its size, a few
// tens of megabytes at most. (A card without a sharper version shows at
// most 1.05 photo pixels a pixel, and is read at full size.)
constexpr double wantedDetail = 1.5;

QImage shrunkForPreview(const QImage &image)
{
    const int longer = std::max(image.width(), image.height());
    if (longer <= previewSide)
        return image;
    // Not QSize::scaled: a photo a few pixels wide must keep one.
    const auto side = [longer](int length) { return std::max(1, int(qint64(length) * previewSide / longer)); };
    return image.scaled(side(image.width()), side(image.height()), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// The mean of the outermost rows and columns.
QColor meanOfEdges(const QImage &image)
{
    qint64 sum[3] = {0, 0, 0};
    qint64 count = 0;
    const auto add = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        sum[0] += qRed(p);
        sum[1] += qGreen(p);
        sum[2] += qBlue(p);
        ++count;
    };
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x) {
        add(x, 0);
        if (h > 1)
            add(x, h - 1);
    }
    for (int y = 1; y < h - 1; ++y) {
        add(0, y);
        if (w > 1)
            add(w - 1, y);
    }
    return QColor(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                  int((sum[2] + count / 2) / count));
}

// How much of [from, from + 1) lies in [low, high].
double overlap(double from, double low, double high)
{
    return std::clamp(std::min(from + 1, high) - std::max(from, low), 0.0, 1.0);
}

QRgb blend(QRgb a, QRgb b, double share)
{
    const auto mix = [share](int x, int y) { return int(std::lround(x * share + y * (1 - share))); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

} // namespace

// Pixels to read a card from, and where the photo's points lie on them.
struct PhotoSource::Source {
    QImage image;
    QTransform photoToImage;
};

std::optional<PhotoSource> PhotoSource::open(const QString &path, const PhotoProgress &progress)
{
    if (!photoFormatForName(path))
        refuseFormat(path);
    const auto goOn = [&](int percent) { return !progress || progress(percent); };
    const QByteArray native = nativeFileName(path);
    if (native.isEmpty())
        failOpen(path, ambiguousFileNameText());
    const std::optional<QByteArray> bytes = readInputFile(
        native, path, maxPhotoFileSize,
        QStringLiteral("le fichier est trop grand pour une photo (plus de %1 Mo)").arg(maxPhotoFileSize / (1024 * 1024)),
        [&](qint64 done, qint64 expected) {
            return goOn(int(readShare * std::min(done, expected) / std::max<qint64>(expected, 1)));
        });
    if (!bytes || !goOn(readShare))
        return std::nullopt;
    std::optional<PhotoSource> source = read(*bytes, path, [&](int percent) {
        return goOn(readShare + percent * (100 - readShare) / 100);
    });
    if (!source || !goOn(100))
        return std::nullopt;
    return source;
}

PhotoSource PhotoSource::fromBytes(const QByteArray &bytes, const QString &fileName)
{
    return *read(bytes, fileName, {});
}

std::optional<PhotoSource> PhotoSource::read(const QByteArray &bytes, const QString &fileName,
                                             const PhotoProgress &progress)
{
    const char *format = photoFormatForName(fileName);
    if (!format)
        refuseFormat(fileName);
    PhotoSource source;
    source.m_name = fileName;
    source.m_format = format;
    const CompletePhoto complete = completePhoto(bytes, format, fileName);
    source.m_bytes = complete.bytes;
    const PhotoHeader header = readPhotoHeader(complete, format, fileName);
    source.m_stored = header.stored;
    source.m_orientation = int(header.orientation);
    source.m_readProfile = header.readProfile;
    source.m_size = header.oriented();

    // libjpeg and libwebp read at n/8 of the size almost for the cost of
    // the smaller picture: the largest n that keeps within previewSide.
    int eighths = 8;
    if (readsReduced(format)) {
        const int longer = std::max(header.stored.width(), header.stored.height());
        while (eighths > 1 && longer * eighths / 8 > previewSide)
            --eighths;
    }
    const std::optional<QImage> read = readPhoto(source.m_bytes, format, fileName, header, {}, eighths, progress);
    if (!read)
        return std::nullopt;
    source.m_preview = shrunkForPreview(*read);
    source.m_edgeColour = meanOfEdges(source.m_preview);
    return source;
}

bool PhotoSource::readsJpeg() const
{
    return std::strcmp(m_format, "jpeg") == 0;
}

QImage PhotoSource::rotatedPreview(int quarterTurns) const
{
    const int turns = (quarterTurns % 4 + 4) % 4;
    if (turns == 0)
        return m_preview;
    return m_preview.transformed(QTransform().rotate(90.0 * turns));
}

PhotoSource::Source PhotoSource::sourceFor(const QRectF &needed, double wantedScale) const
{
    const double previewScale = std::min(double(m_preview.width()) / m_size.width(),
                                         double(m_preview.height()) / m_size.height());
    if (previewScale >= wantedScale * (1 - 1e-9)) {
        return {m_preview, QTransform::fromScale(double(m_preview.width()) / m_size.width(),
                                                 double(m_preview.height()) / m_size.height())};
    }
    PhotoHeader header;
    header.stored = m_stored;
    header.orientation = QImageIOHandler::Transformations(m_orientation);
    header.readProfile = m_readProfile;
    if (!readsReduced(m_format))
        return {*readPhoto(m_bytes, m_format, m_name, header), {}};

    // A JPEG or a WebP is read at 1/2, 1/4 or 1/8 when that still gives the
    // detail wanted, and only over the part the frame needs (plus the
    // filter's reach). The clip is exact only for such scales, and only on
    // multiples of the scale, inside the picture (and on even pixels for
    // WebP, whose lossy colours come in pairs of pixels): the few pixels of
    // a last partial step are left out and the edge repeated instead.
    int denominator = 8;
    const int shorter = std::min(m_stored.width(), m_stored.height());
    while (denominator > 1 && (1.0 / denominator < wantedScale * (1 - 1e-9) || denominator > shorter))
        denominator /= 2;
    const QTransform storedToOriented = header.storedToOriented(m_stored);
    const QRectF storedNeeded = storedToOriented.inverted().mapRect(needed);
    const int d = denominator;
    const int step = std::strcmp(m_format, "webp") == 0 && shorter >= 2 ? std::max(2, d) : d;
    const int right = m_stored.width() / step * step;
    const int bottom = m_stored.height() / step * step;
    const auto snap = [step](double v, int low, int high, bool up) {
        const double steps = v / step;
        return std::clamp(int(up ? std::ceil(steps) : std::floor(steps)) * step, low, std::max(low, high));
    };
    const int x0 = snap(storedNeeded.left(), 0, right - step, false);
    const int y0 = snap(storedNeeded.top(), 0, bottom - step, false);
    const int x1 = snap(storedNeeded.right(), x0 + step, right, true);
    const int y1 = snap(storedNeeded.bottom(), y0 + step, bottom, true);
    const QRect clip(x0, y0, x1 - x0, y1 - y0);
    if (d == 1 && clip == QRect(QPoint(0, 0), m_stored))
        return {*readPhoto(m_bytes, m_format, m_name, header), {}};
    const QImage image = *readPhoto(m_bytes, m_format, m_name, header, clip, 8 / d);
    return {image, storedToOriented.inverted() * QTransform::fromTranslate(-x0, -y0)
                       * QTransform::fromScale(1.0 / d, 1.0 / d) * header.storedToOriented(clip.size() / d)};
}

QSize PhotoSource::sharpSize(const FrameGeometry &g)
{
    // At most one sharper pixel a photo pixel: a larger picture would only
    // be the photo enlarged, sharper on no screen.
    constexpr int unitWidth = 5;
    constexpr int unitHeight = 8;
    const int units = std::min(sharpPictureMaxSize.width() / unitWidth,
                               int(std::floor(cardWidth / (unitWidth * g.zoom()) + 1e-9)));
    const QSize size(units * unitWidth, units * unitHeight);
    return isSharpPictureSize(size) ? size : QSize();
}

QImage PhotoSource::renderSharp(const FrameGeometry &g, QColor border) const
{
    const QSize size = sharpSize(g);
    return size.isEmpty() ? QImage() : render(g, border, size);
}

QImage PhotoSource::renderCard(const FrameGeometry &g, QColor border) const
{
    const QSize card(cardWidth, cardHeight);
    const QSize sharp = sharpSize(g);
    return sharp.isEmpty() ? render(g, border, card) : reducePicture(render(g, border, sharp), card);
}

MadeCard PhotoSource::makeCard(const FrameGeometry &g, QColor border, SharpFormat format) const
{
    const QSize sharp = sharpSize(g);
    if (sharp.isEmpty())
        return {render(g, border, QSize(cardWidth, cardHeight)), {}};
    return madeFromSharp(render(g, border, sharp), format);
}

QImage PhotoSource::render(const FrameGeometry &g, QColor border, QSize size) const
{
    Q_ASSERT(g.photoSize() == m_size);
    const QRectF outputRect(QPointF(0, 0), QSizeF(size));
    const QRectF photoRect(QPointF(0, 0), QSizeF(m_size));
    // Output pixels per card pixel: the card's frame drawn larger.
    const double scale = double(size.width()) / cardWidth;
    const QTransform outputToPhoto = QTransform::fromScale(1 / scale, 1 / scale) * g.cardToPhoto();
    QImage output(size, QImage::Format_RGB32);
    output.fill(border.rgb());
    const QRectF seen = outputToPhoto.mapRect(outputRect).intersected(photoRect);
    if (seen.isEmpty())
        return output;

    const double zoom = g.zoom() * scale;
    const double reach = filterReach * std::max(1.0, 1.0 / zoom);
    const QRectF needed = seen.adjusted(-reach, -reach, reach, reach).intersected(photoRect);
    const Source source = sourceFor(needed, std::min(1.0, wantedDetail * zoom));

    // Only the needed part of the source, turned as the user turned the
    // photo, so that output and part differ by a scale and a shift alone.
    const QRect part = source.photoToImage.mapRect(needed)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .intersected(source.image.rect());
    if (part.isEmpty())
        return output;
    const QTransform turn = QTransform().rotate(90.0 * g.rotation());
    // The source is most often the part already: no copy of its megabytes.
    const QImage unturned = part == source.image.rect() ? source.image : source.image.copy(part);
    const QImage turned = g.rotation() == 0 ? unturned : unturned.transformed(turn);
    const QTransform outputToPart = outputToPhoto * source.photoToImage
        * QTransform::fromTranslate(-part.left(), -part.top())
        * QImage::trueMatrix(turn, part.width(), part.height());
    Q_ASSERT(std::abs(outputToPart.m12()) < 1e-9 && std::abs(outputToPart.m21()) < 1e-9);
    const QImage reduced =
        resampleLanczos3(turned, size, {outputToPart.m11(), outputToPart.dx()},
                         {outputToPart.m22(), outputToPart.dy()});

    // Where the frame passes the photo (in Fit), the border; a pixel on the
    // photo's edge takes both in proportion.
    const QRectF photoOnOutput = outputToPhoto.inverted().mapRect(photoRect);
    for (int y = 0; y < size.height(); ++y) {
        const double coverY = overlap(y, photoOnOutput.top(), photoOnOutput.bottom());
        auto *out = reinterpret_cast<QRgb *>(output.scanLine(y));
        const auto *in = reinterpret_cast<const QRgb *>(reduced.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double cover = coverY * overlap(x, photoOnOutput.left(), photoOnOutput.right());
            if (cover >= 1 - 1e-6)
                out[x] = in[x];
            else if (cover > 1e-6)
                out[x] = blend(in[x], out[x], cover);
        }
    }
    return output;
}

QStringList PhotoSource::nameFilters()
{
    return {
        QStringLiteral("Photos (*.jpg *.jpeg *.jpe *.jfif *.png *.webp *.bmp *.gif)"),
        QStringLiteral("Photos JPEG (*.jpg *.jpeg *.jpe *.jfif)"),
        QStringLiteral("Images PNG (*.png)"),
        QStringLiteral("Images WebP (*.webp)"),
        QStringLiteral("Images BMP (*.bmp)"),
        QStringLiteral("Images GIF, première image (*.gif)"),
        QStringLiteral("Tous les fichiers (*)"),
    };
}

bool isPhotoFileName(const QString &fileName)
{
    return photoFormatForName(fileName) != nullptr || isHeifName(fileName);
}

bool PhotoSource::readsName(const QString &fileName)
{
    return photoFormatForName(fileName) != nullptr;
}

QString PhotoSource::nameRefusal(const QString &fileName)
{
    if (readsName(fileName))
        return {};
    try {
        refuseFormat(fileName);
    } catch (const EDecodeError &refusal) {
        return refusal.message();
    }
}
