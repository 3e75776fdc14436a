#include "imagereading.h"

#include "errors.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// QImageReader keeps a pointer to the device, so both live together.
class StrictReader {
public:
    StrictReader(const QByteArray &bytes, const char *format)
        : m_buffer(), m_reader()
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(format);
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setDecideFormatFromContent(false);
    }
    QImageReader &reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

QString formatName(const char *format)
{
    return QString::fromLatin1(format).toUpper();
}

[[noreturn]] void failDecode(const QString &origin, const char *format, const QString &why)
{
    throw EDecodeError(QStringLiteral("Image %1 illisible dans « %2 » : %3")
                           .arg(formatName(format), origin, why));
}

QSize headerSize(QImageReader &reader, const char *format, const QString &origin)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        failDecode(origin, format, QStringLiteral("en-tête invalide."));
    return size;
}

} // namespace

QSize pictureSize(const QByteArray &bytes, const char *format, const QString &origin)
{
    StrictReader strict(bytes, format);
    return headerSize(strict.reader(), format, origin);
}

QImage decodePicture(const QByteArray &bytes, const char *format, const QString &origin)
{
    StrictReader strict(bytes, format);
    QImageReader &reader = strict.reader();
    const QSize size = headerSize(reader, format, origin);
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide) {
        failDecode(origin, format,
                   QStringLiteral("dimensions absurdes (%1 x %2).").arg(size.width()).arg(size.height()));
    }
    QImage image = reader.read();
    if (image.isNull())
        failDecode(origin, format, reader.errorString());
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != target)
        image.convertTo(target);
    return image;
}
