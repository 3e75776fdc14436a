#include "imagereading.h"

#include "errors.h"
#include "inputfile.h"
#include "picturechecks.h"
#include "pngdecoding.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// QImageReader keeps a pointer to the device, so both live together.
// The name Qt's readers know the format by, and the one users do.
const char *qtFormatName(PictureFormat format)
{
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

class StrictReader {
public:
    StrictReader(const QByteArray &bytes, PictureFormat format)
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(qtFormatName(format));
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setDecideFormatFromContent(false);
    }
    QImageReader &reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

[[noreturn]] void failTruncated(const QString &origin, PictureFormat format)
{
    failDecode(origin, formatLabel(format), QStringLiteral("les données s'arrêtent avant la fin de l'image"));
}

QSize headerSize(QImageReader &reader, PictureFormat format)
{
    QSize size = reader.size();
    // A BMP stored top row first says so by a negative height.
    if (format == PictureFormat::Bmp)
        size.setHeight(qAbs(size.height()));
    if (!size.isValid() || size.isEmpty())
        return {};
    return size;
}

void checkBmpData(const QByteArray &bytes, const QString &origin)
{
    switch (bmpCoverage(bytes)) {
    case BmpCoverage::Whole:
        break;
    case BmpCoverage::RowsMissing:
        failTruncated(origin, PictureFormat::Bmp);
    case BmpCoverage::RunsLeaveGaps:
        failDecode(origin, QStringLiteral("BMP"),
                   QStringLiteral("les données compressées ne remplissent pas toute l'image"));
    }
}

QImage readyToPaint(QImage image, Transparency transparency)
{
    if (transparency == Transparency::Drop)
        return withoutTransparency(std::move(image));
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}

} // namespace

QImage withoutTransparency(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

std::optional<PictureFormat> pictureFormatForName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    QString extension = fileName.mid(dot);
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char(':')))
        return std::nullopt;
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    if (extension == QLatin1String(".bmp"))
        return PictureFormat::Bmp;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String(".png"))
        return PictureFormat::Png;
    return std::nullopt;
}

QSize announcedPictureSize(const QByteArray &bytes, PictureFormat format)
{
    if (format == PictureFormat::Png)
        return pngHeaderSize(bytes);
    StrictReader strict(bytes, format);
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
    StrictReader strict(bytes, format);
    QImageReader &reader = strict.reader();
    const QSize size = headerSize(reader, format);
    if (!size.isValid())
        failDecode(origin, formatLabel(format), QStringLiteral("en-tête invalide"));
    if (size.width() > maxPictureSide || size.height() > maxPictureSide) {
        failDecode(origin, formatLabel(format),
                   QStringLiteral("dimensions absurdes (%1 x %2)").arg(size.width()).arg(size.height()));
    }
    if (format == PictureFormat::Bmp)
        checkBmpData(bytes, origin);
    else if (format == PictureFormat::Jpeg && !jpegScansToEnd(bytes))
        failTruncated(origin, format);
    QImage image = reader.read();
    if (image.isNull())
        failDecode(origin, formatLabel(format), reader.errorString());
    return readyToPaint(std::move(image), transparency);
}

QImage decodePictureFile(const QString &fileName)
{
    const std::optional<PictureFormat> format = pictureFormatForName(fileName);
    if (!format) {
        throw EDecodeError(QStringLiteral("« %1 » n'est pas une image .bmp, .jpg, .jpeg ou .png.")
                               .arg(fileName));
    }
    return decodePicture(readWholeFile(fileName), *format, fileName);
}
