/*
 * Makes, checks and reads back the large version of a card picture, held as a PNG or JPEG stream
 * beside its format and size. Encoding checks the card shape, reduces the image to the permitted
 * maximum, then stores the bare pixels. Decoding runs the stream through sharpPictureFault before
 * a pixel is read, and brings the result to the size asked for. Both ways go through
 * reducePicture, so both give opaque pixels.
 */
#include "sharppicture.h"

#include "cardsetconstants.h"
#include "cardsetlimits.h"
#include "errors.h"
#include "imagereading.h"
#include "pngdecoding.h"
#include "resample.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

QString formatLabel(SharpFormat format)
{
    return format == SharpFormat::Jpeg ? QStringLiteral("JPEG") : QStringLiteral("PNG");
}

// Qt's writers would add the picture's texts and colour profile: the pixels
// alone go, so that the same pixels always give the same stream.
QByteArray encodeBare(const QImage &pixels, SharpFormat format)
{
    // Borrows the memory of `pixels` without copying it, so it must not outlive them. The RGB32
    // that reducePicture gives needs no colour table.
    const QImage bare(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                      pixels.format());
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == SharpFormat::Jpeg ? "jpeg" : "png");
    if (format == SharpFormat::Jpeg) {
        writer.setQuality(sharpJpegQuality);
        writer.setOptimizedWrite(true);
    }
    if (!writer.write(bare)) {
        throw EDecodeError(QStringLiteral("Impossible de coder l'image en %1 : %2")
                               .arg(formatLabel(format), writer.errorString()));
    }
    return encoded;
}

// libjpeg decodes at 1/2, 1/4 or 1/8 of the size for a fraction of the
// work. The largest such step that still leaves at least `target`, and
// divides the size exactly, so that Qt's reader makes no smoothing of its
// own after it.
int jpegReduction(QSize stored, QSize target)
{
    // Tried from the largest down: 1000 x 1600 for a target of 250 x 400 fails at 8 (125 x 200)
    // and stops at 4, which gives the target exactly.
    for (int d : {8, 4, 2}) {
        if (stored.width() % d == 0 && stored.height() % d == 0 && stored.width() / d >= target.width()
            && stored.height() / d >= target.height())
            return d;
    }
    return 1;
}

// The picture's header was checked by sharpPictureFault.
QImage decodeJpeg(const TSharpPicture &picture, QSize target, const QString &origin)
{
    StrictReader strict(picture.Data, "jpeg");
    QImageReader &reader = strict.reader();
    const int d = jpegReduction(picture.Size, target);
    // Exact, since the step divides both sides; QSize would otherwise round.
    const QSize read = picture.Size / d;
    if (d > 1)
        reader.setScaledSize(read);
    QImage image = reader.read();
    if (image.isNull())
        failDecode(origin, QStringLiteral("JPEG"), reader.errorString());
    if (image.size() != read)
        failDecode(origin, QStringLiteral("JPEG"), QStringLiteral("taille lue inattendue"));
    return image;
}

QImage decodePngPicture(const TSharpPicture &picture, const QString &origin)
{
    PngReading reading;
    // A card is taller than wide, so the height bounds both sides.
    reading.maxSide = sharpPictureMaxSize.height();
    reading.maxStreamLength = maxSharpPictureSize;
    return *decodePng(picture.Data, origin, reading);
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

} // namespace

QString sharpPictureFault(const TSharpPicture &picture)
{
    // An enum can hold a value outside its names. formatLabel would call such a value PNG and the
    // branch below would walk it as a JPEG, so it is refused first.
    if (picture.Format != SharpFormat::Png && picture.Format != SharpFormat::Jpeg)
        return QStringLiteral("son format (%1) est inconnu").arg(int(picture.Format));
    if (!isSharpPictureSize(picture.Size)) {
        return QStringLiteral("ses dimensions (%1) ne sont pas celles d'une carte plus grande que %2 x %3 et "
                              "d'au plus %4")
            .arg(sizeText(picture.Size))
            .arg(cardWidth)
            .arg(cardHeight)
            .arg(sizeText(sharpPictureMaxSize));
    }
    if (quint64(picture.Data.size()) > maxSharpPictureSize) {
        return QStringLiteral("son image fait %1 octets, plus que les %2 permis")
            .arg(picture.Data.size())
            .arg(maxSharpPictureSize);
    }
    const QString label = formatLabel(picture.Format);
    QSize announced;
    if (picture.Format == SharpFormat::Png) {
        // Bytes after IEND would be written into every set saved from it.
        if (pngStreamLength(picture.Data) != picture.Data.size())
            return QStringLiteral("son image PNG est illisible");
        announced = pngHeaderSize(picture.Data);
    } else {
        if (walkJpeg(picture.Data).outcome != JpegWalk::Outcome::Whole)
            return QStringLiteral("son image JPEG est illisible");
        announced = announcedPictureSize(picture.Data, PictureFormat::Jpeg);
    }
    // An invalid size cannot equal one that passed isSharpPictureSize. Empty PNG data also ends
    // here: its stream length 0 matched its size 0 above.
    if (announced != picture.Size) {
        return QStringLiteral("son image %1 mesure %2 et non les %3 annoncés")
            .arg(label, announced.isValid() ? sizeText(announced) : QStringLiteral("?"), sizeText(picture.Size));
    }
    return {};
}

bool isSharpPictureSize(QSize size)
{
    // Cross-multiplied in 64 bits, so the shape is compared without rounding or overflow. The
    // shape ties the height to the width, which alone needs bounds.
    return size.width() > cardWidth && size.width() <= sharpPictureMaxSize.width()
        && qint64(size.width()) * cardHeight == qint64(size.height()) * cardWidth;
}

QImage reducePicture(const QImage &image, QSize size)
{
    if (image.isNull())
        return {};
    // Done before any scaling, because resampleLanczos3 takes only RGB32.
    const QImage opaque = withoutTransparency(image);
    if (size.width() >= image.width() && size.height() >= image.height())
        return opaque;
    Q_ASSERT(!size.isEmpty());
    // With 1000 points reduced to 250 the scale is 4, and output 0 is centred at 4 x 0.5 = 2, the
    // middle of the four source points it covers.
    return resampleLanczos3(opaque, size, {double(image.width()) / size.width(), 0},
                            {double(image.height()) / size.height(), 0});
}

TSharpPicture encodeSharpPicture(const QImage &image, SharpFormat format)
{
    // isSharpPictureSize would not do here: an image above the maximum is accepted and reduced
    // below.
    if (image.isNull() || qint64(image.width()) * cardHeight != qint64(image.height()) * cardWidth
        || image.width() <= cardWidth) {
        throw ERangeError(QStringLiteral("Une version grand format doit avoir la forme d'une carte (5 x 8) et "
                                         "plus de %1 points de large ; cette image mesure %2 x %3.")
                              .arg(cardWidth)
                              .arg(image.width())
                              .arg(image.height()));
    }
    const QImage pixels = reducePicture(image, sharpPictureMaxSize);
    TSharpPicture picture;
    picture.Format = format;
    // Taken after the reduction, as sharpPictureFault compares it with the size in the stream's
    // header.
    picture.Size = pixels.size();
    picture.Data = encodeBare(pixels, format);
    return picture;
}

QImage decodeSharpPicture(const TSharpPicture &picture, QSize size, const QString &origin)
{
    const QString shown = origin.isEmpty() ? QStringLiteral("version grand format") : origin;
    // Must come before decodeJpeg, which picks its reduction from picture.Size.
    if (const QString fault = sharpPictureFault(picture); !fault.isEmpty())
        failDecode(shown, formatLabel(picture.Format), fault);
    // Never enlarges: when either side asked reaches the stored one, the whole picture is given at
    // its stored size. `size` must not be empty, as reducePicture asserts.
    const QSize target =
        size.width() >= picture.Size.width() || size.height() >= picture.Size.height() ? picture.Size : size;
    const QImage image = picture.Format == SharpFormat::Jpeg ? decodeJpeg(picture, target, shown)
                                                             : decodePngPicture(picture, shown);
    // Finishes what the JPEG step began: 1000 x 1600 for 200 x 320 is decoded at 250 x 400, then
    // filtered by 1.25. A PNG arrives whole and gets its entire reduction here.
    return reducePicture(image, target);
}
