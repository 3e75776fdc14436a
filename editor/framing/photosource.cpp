#include "photosource.h"

#include "errors.h"
#include "pngimage.h"

// First cut: the interface only; reading follows.
std::optional<PhotoSource> PhotoSource::open(const QString &path, const PhotoProgress &)
{
    throw EDecodeError(QStringLiteral("« %1 » : lecture des photos pas encore disponible.").arg(path));
}

PhotoSource PhotoSource::fromBytes(const QByteArray &, const QString &fileName)
{
    throw EDecodeError(QStringLiteral("« %1 » : lecture des photos pas encore disponible.").arg(fileName));
}

PhotoSource PhotoSource::fromImage(const QImage &image, const QString &shownName)
{
    if (image.isNull())
        throw EDecodeError(QStringLiteral("« %1 » : image vide.").arg(shownName));
    PhotoSource source;
    source.m_name = shownName;
    source.m_full = image.convertToFormat(QImage::Format_RGB32);
    source.m_size = image.size();
    source.m_preview = source.m_full;
    source.m_edgeColour = Qt::white;
    return source;
}

QImage PhotoSource::rotatedPreview(int quarterTurns) const
{
    return m_preview.transformed(QTransform().rotate(90.0 * quarterTurns));
}

QImage PhotoSource::renderCard(const FrameGeometry &, QColor border) const
{
    QImage card(100, 160, QImage::Format_RGB32);
    card.fill(border);
    return card;
}

QStringList PhotoSource::nameFilters()
{
    return {QStringLiteral("Photos (*.jpg *.jpeg *.png *.bmp *.webp *.gif)")};
}

QByteArray encodeCardPng(const QImage &card)
{
    TPNGObject png;
    png.assignPixels(card);
    return png.encoded();
}
