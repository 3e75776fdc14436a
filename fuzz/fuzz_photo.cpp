// Arbitrary bytes as a photo file under each extension the framing reads,
// decoded and framed into cards as the framing dialog and the batch do.
//
// What must hold: reading gives a photo, or raises the library's
// EDecodeError with a message naming the file; a photo is at most
// maxPhotoSide a side with a preview of at most previewSide, and every
// frame of it (the fill, the fit turned, the closest zoom in a corner)
// gives a 100 x 160 card whose PNG stream reads back to the same pixels,
// or an EDecodeError naming the file where reading at another scale finds
// the data broken.

#include "craftedphotos.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "photofixtures.h"
#include "photosource.h"
#include "pngimage.h"

#include <QColorSpace>

namespace {

const char *const extensions[] = {".jpg", ".png", ".bmp", ".webp", ".gif"};

[[noreturn]] void broken(const QString &what)
{
    std::fprintf(stderr, "\n*** %s\n", what.toLocal8Bit().constData());
    std::abort();
}

void checkCard(const PhotoSource &photo, const FrameGeometry &g, const QString &how)
{
    QImage card;
    try {
        card = photo.renderCard(g, Qt::darkGreen);
    } catch (const EDecodeError &error) {
        if (!error.message().contains(photo.name()))
            broken(how + QStringLiteral(": a refusal that does not name the file: ") + error.message());
        return;
    }
    if (card.size() != QSize(100, 160) || card.format() != QImage::Format_RGB32)
        broken(QStringLiteral("%1: card of %2 x %3").arg(how).arg(card.width()).arg(card.height()));
    TPNGObject made;
    made.assignPixels(card);
    TPNGObject slot;
    slot.loadFromBytes(made.encoded(), how);
    if (slot.image().convertToFormat(QImage::Format_RGB32) != card)
        broken(how + QStringLiteral(": the card's PNG reads back otherwise"));
}

void frameEveryWay(const PhotoSource &photo)
{
    const QSize size = photo.size();
    if (size.isEmpty() || size.width() > maxPhotoSide || size.height() > maxPhotoSide)
        broken(QStringLiteral("photo of %1 x %2").arg(size.width()).arg(size.height()));
    const QSize preview = photo.preview().size();
    if (preview.isEmpty() || std::max(preview.width(), preview.height()) > previewSide
        || preview.width() > size.width() || preview.height() > size.height())
        broken(QStringLiteral("preview of %1 x %2").arg(preview.width()).arg(preview.height()));
    FrameGeometry g(size);
    checkCard(photo, g, QStringLiteral("fill"));
    g.rotate(1);
    g.fit();
    checkCard(photo, g, QStringLiteral("fit, turned"));
    // At the top, where a clipped JPEG or WebP read stops early: the bottom
    // would decode every row of a forged 20000 x 20000 picture at full
    // size, a second for a user but minutes under the sanitizers.
    g.rotate(-1);
    g.fill();
    g.setZoom(g.maxZoom());
    g.panBy(QPointF(1e6, 1e6));
    checkCard(photo, g, QStringLiteral("closest zoom, top left corner"));
}

QList<reliability::SeedFile> photoSeeds()
{
    using namespace photofixtures;
    QList<reliability::SeedFile> seeds;
    const QImage picture = scene(QSize(64, 40));
    const auto add = [&](const QString &name, const QByteArray &bytes) { seeds.append({name, bytes, {}}); };
    add("scene.jpg", encode(picture, "jpeg", 80));
    add("scene-progressive.jpg", [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.write(picture);
        return bytes;
    }());
    for (int o = 2; o <= 8; ++o)
        add(QStringLiteral("orientation-%1.jpg").arg(o), withExifOrientation(encode(picture, "jpeg", 80), o));
    add("p3.jpg", encode(tagged(picture, QColorSpace(QColorSpace::DisplayP3)), "jpeg", 80));
    add("adobe.png", encode(tagged(picture, QColorSpace(QColorSpace::AdobeRgb)), "png"));
    add("scene.png", encode(picture, "png"));
    add("alpha.png", encode(picture.convertToFormat(QImage::Format_ARGB32), "png"));
    add("grey.png", encode(picture.convertToFormat(QImage::Format_Grayscale8), "png"));
    add("palette.png", encode(picture.convertToFormat(QImage::Format_Indexed8), "png"));
    add("scene.bmp", encode(picture, "bmp"));
    add("scene.webp", encode(picture, "webp", 80));
    add("lossless.webp", encode(picture, "webp", 100));
    const std::array<QRgb, 4> palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    QImage frame(12, 20, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, palette[size_t((x + y) % 4)]);
    }
    add("two-frames.gif", gif({frame, frame.mirrored(true, false)}, palette));
    add("tiny.png", encode(scene(QSize(3, 2)), "png"));
    add("strip.jpg", encode(scene(QSize(300, 4)), "jpeg"));

    // The classes of crafted files that once cost far more than their
    // pixels, small enough for the fuzzer to go fast.
    using namespace craftedphotos;
    const QByteArray jpeg = encode(picture, "jpeg", 80);
    add("dc-only.jpg", jpegWithScans(picture, Scans::ProgressiveDcOnly));
    add("scan-per-colour.jpg", jpegWithScans(picture, Scans::OnePerComponent));
    add("dc-only-claiming.jpg", jpegClaiming(jpegWithScans(picture, Scans::ProgressiveDcOnly), 20000, 20000));
    add("comments.jpg", crafted::jpegWithSegments(jpeg, crafted::emptyComments(1200)));
    add("profile-chain.jpg", crafted::jpegWithSegments(jpeg, crafted::profileSegments(200 * 1024)));
    add("ends-early.jpg", jpegEndingEarly(jpeg, 0.5));
    add("ends-early-progressive.jpg", jpegEndingEarly(seeds[1].bytes, 0.6));
    add("codes-after-picture.gif", gifGoingOnAfterItsPicture(QSize(3, 2), qRgb(60, 110, 200), 20 * 1024));
    add("stalling.png", crafted::pngStallingAfterRows(40, 30, 64 * 1024));
    add("deep.png", png16Rgba(QSize(24, 16), 0x1234, 0x5678, 0x9ABC, 0x8000));
    const QByteArray lossless = encode(picture, "webp", 100);
    add("profile.webp", webpWithProfile(lossless, picture.size(), 64 * 1024));
    add("animated.webp", animatedWebp(QSize(80, 60), {{lossless, picture.size(), QPoint(8, 12)},
                                                       {encode(picture, "webp", 60), picture.size(), QPoint(0, 0)}}));
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::startApplication(argc, argv);
    fuzzsupport::makeCorpusIfAsked(*argc, *argv, photoSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    for (const char *extension : extensions) {
        const QString name = QStringLiteral("photo") + QLatin1String(extension);
        std::optional<PhotoSource> photo;
        try {
            photo = PhotoSource::fromBytes(bytes, name);
        } catch (const EDecodeError &error) {
            if (!error.message().contains(name))
                broken(QStringLiteral("a refusal that does not name the file: ") + error.message());
            continue;
        }
        frameEveryWay(*photo);
    }
    return 0;
}
