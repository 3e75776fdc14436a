/*
 * Decodes BMP, JPEG and PNG bytes under a format fixed beforehand and makes the pixels ready to
 * paint. PNG goes to its own decoder; the other two go through StrictReader, which ties a
 * QImageReader to one format. For those two, decodePicture goes from cheap to costly: the header's
 * size, the side limit, a check that the bytes are complete, then the pixels. Refusals made here
 * are thrown as EDecodeError, and callers that need only the size stop after the header.
 */
#include "imagereading.h"

#include "errors.h"
#include "inputfile.h"
#include "picturechecks.h"
#include "pngdecoding.h"

namespace {

// The name Qt's readers know the format by, and the one users do.
const char *qtFormatName(PictureFormat format)
{
    // There is no default, so a compiler can warn when a new format is not handled; Png leaves the
    // switch for the shared return, which gives every path a value.
    switch (format) {
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Png:
        break;
    }
    return "png";
}

QString formatLabel(PictureFormat format)
{
    return QString::fromLatin1(qtFormatName(format)).toUpper();
}

QSize headerSize(QImageReader &reader, PictureFormat format)
{
    // An unreadable header gives -1 x -1. For a BMP, qAbs makes that -1 x 1, which the width still
    // marks as invalid. A real top-down 100 x -160 becomes 100 x 160.
    QSize size = reader.size();
    // A BMP stored top row first says so by a negative height.
    if (format == PictureFormat::Bmp)
        size.setHeight(qAbs(size.height()));
    if (!size.isValid() || size.isEmpty())
        return {};
    return size;
}

QImage readyToPaint(QImage image, Transparency transparency)
{
    if (transparency == Transparency::Drop)
        return withoutTransparency(std::move(image));
    // The choice goes by the image's format or colour table, not its pixels: an ARGB picture that
    // happens to be opaque still becomes premultiplied ARGB.
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}

} // namespace

qint64 StrictReader::StoppableBuffer::readData(char *data, qint64 maxSize)
{
    // Once progress answers false, stopped stays set: progress is not asked again and each later
    // read fails, which makes the decoder give up. At position 50 of 200 it reports 24. The figure
    // stops at 99 because the last bytes read are not yet a finished picture, and qMax avoids
    // dividing by zero on empty data.
    if (!stopped && progress)
        stopped = !progress(int(99 * pos() / qMax<qint64>(1, size())));
    return stopped ? -1 : QBuffer::readData(data, maxSize);
}

StrictReader::StrictReader(const QByteArray &bytes, const char *qtFormat,
                           const std::function<bool(int percent)> &progress)
{
    m_buffer.progress = progress;
    // QBuffer ignores setData while it is open, so the bytes go in before open().
    m_buffer.setData(bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_buffer);
    m_reader.setFormat(qtFormat);
    // With detection off, Qt tries only the named format: JPEG bytes announced as BMP fail instead
    // of decoding.
    m_reader.setAutoDetectImageFormat(false);
    m_reader.setDecideFormatFromContent(false);
}

void failTruncated(const QString &origin, const QString &format)
{
    failDecode(origin, format, QStringLiteral("les données s'arrêtent avant la fin de l'image"));
}

void checkBmpWhole(const QByteArray &bytes, const QString &origin)
{
    // The fail functions throw, so no case runs on into the next; one that returned would let a
    // refused picture through or give it the wrong message.
    switch (bmpCoverage(bytes)) {
    case BmpCoverage::Whole:
        break;
    case BmpCoverage::RowsMissing:
        failTruncated(origin, QStringLiteral("BMP"));
    case BmpCoverage::RunsLeaveGaps:
        failDecode(origin, QStringLiteral("BMP"),
                   QStringLiteral("les données compressées ne remplissent pas toute l'image"));
    }
}

JpegWalk checkJpegWhole(const QByteArray &bytes, const QString &origin)
{
    const QString format = QStringLiteral("JPEG");
    // The walk is returned as well as checked, so that a caller can use what it found without
    // walking the bytes again.
    const JpegWalk walk = walkJpeg(bytes);
    switch (walk.outcome) {
    case JpegWalk::Outcome::Whole:
        break;
    case JpegWalk::Outcome::NotJpeg:
        failDecode(origin, format, QStringLiteral("ce n'est pas une image JPEG"));
    case JpegWalk::Outcome::EndsEarly:
        failTruncated(origin, format);
    case JpegWalk::Outcome::TooManySegments:
        failDecode(origin, format, QStringLiteral("plus de %1 segments de métadonnées (APPn, COM), bien plus "
                                                  "qu'aucun appareil n'en écrit")
                                       .arg(maxJpegMetadataSegments));
    case JpegWalk::Outcome::MetadataTooLarge:
        failDecode(origin, format, QStringLiteral("les métadonnées dépassent %1 Mo")
                                       .arg(maxJpegMetadataBytes / (1024 * 1024)));
    }
    return walk;
}

std::optional<QImage> decodePng(const QByteArray &bytes, const QString &origin, const PngReading &reading)
{
    std::optional<DecodedPng> decoded = decodePngWith(bytes, origin, reading);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->image);
}

QImage withoutTransparency(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // Straight ARGB32 undoes any premultiplication before alpha is forced to full: 0x80402010
    // becomes 0xFF402010. A fully transparent pixel keeps its colour only if the image arrived as
    // straight alpha; premultiplied, it is already zero and turns black.
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    // Both formats take 32 bits a pixel, so the buffer is only relabelled, with no second
    // conversion. This must follow the loop, because RGB32 expects the top byte to be 0xFF.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QString fileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    QString extension = fileName.mid(dot + 1);
    // A separator after the last dot means the dot belongs to a folder: "sets.v2/card" has no
    // extension, while "a.b/card.PNG" gives "png".
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char(':')))
        return {};
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

std::optional<PictureFormat> pictureFormatForName(const QString &fileName)
{
    const QString extension = fileExtension(fileName);
    if (extension == QLatin1String("bmp"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("png"))
        return PictureFormat::Png;
    return std::nullopt;
}

QSize announcedPictureSize(const QByteArray &bytes, PictureFormat format)
{
    // Takes the size from the PNG header itself, without a QImageReader; an unreadable header is
    // left for the caller to judge, where pictureSize throws.
    if (format == PictureFormat::Png)
        return pngHeaderSize(bytes);
    StrictReader strict(bytes, qtFormatName(format));
    return headerSize(strict.reader(), format);
}

QSize pictureSize(const QByteArray &bytes, PictureFormat format, const QString &origin)
{
    const QSize size = announcedPictureSize(bytes, format);
    if (!size.isValid())
        failDecode(origin, formatLabel(format), QStringLiteral("en-tête invalide"));
    return size;
}

QImage decodePicture(const QByteArray &bytes, PictureFormat format, const QString &origin,
                     Transparency transparency)
{
    if (format == PictureFormat::Png) {
        return readyToPaint(decodePngStraight(bytes, origin).image, transparency);
    }
    StrictReader strict(bytes, qtFormatName(format));
    QImageReader &reader = strict.reader();
    const QSize size = headerSize(reader, format);
    if (!size.isValid())
        failDecode(origin, formatLabel(format), QStringLiteral("en-tête invalide"));
    // This must come before read(), which reserves memory for the announced pixels. headerSize has
    // made a BMP's height positive, so a height of -5000 is caught here too.
    if (size.width() > maxPictureSide || size.height() > maxPictureSide) {
        failDecode(origin, formatLabel(format),
                   QStringLiteral("dimensions absurdes (%1 x %2)").arg(size.width()).arg(size.height()));
    }
    // libjpeg fills in what a cut stream lacks and merely warns, so a successful read() does not
    // prove the picture complete; the bytes are checked first.
    if (format == PictureFormat::Bmp)
        checkBmpWhole(bytes, origin);
    else if (format == PictureFormat::Jpeg)
        checkJpegWhole(bytes, origin);
    QImage image = reader.read();
    if (image.isNull())
        failDecode(origin, formatLabel(format), reader.errorString());
    return readyToPaint(std::move(image), transparency);
}

QImage decodePictureFile(const QString &fileName)
{
    const std::optional<PictureFormat> format = pictureFormatForName(fileName);
    // The extension is judged before the file is opened, so an unsupported name is refused without
    // any reading. No format is known yet, so the message is written here instead of through
    // failDecode, which needs one.
    if (!format) {
        throw EDecodeError(QStringLiteral("« %1 » n'est pas une image .bmp, .jpg, .jpeg ou .png.")
                               .arg(fileName));
    }
    return decodePicture(readWholeFile(fileName), *format, fileName);
}
