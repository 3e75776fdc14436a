#include "zdkapi.h"

#include "imagereading.h"

namespace {

enum class PictureKind { Unsupported, Bitmap, Jpeg, Png };

// The text from the last dot, unless a path separator follows it; only A-Z
// are lower-cased, as the comparison below expects.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    QString extension = fileName.mid(dot);
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char(':')))
        return {};
    for (QChar &c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

PictureKind kindOf(const QString &fileName)
{
    const QString extension = extensionOf(fileName);
    if (extension == QLatin1String(".bmp"))
        return PictureKind::Bitmap;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return PictureKind::Jpeg;
    if (extension == QLatin1String(".png"))
        return PictureKind::Png;
    return PictureKind::Unsupported;
}

const char *readerFormat(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Jpeg:
        return "jpeg";
    case PictureKind::Png:
    case PictureKind::Unsupported:
        break;
    }
    return "png";
}

void checkSlot(int slot, const QString &fileName)
{
    if (slot < 0 || slot >= CardImageCount) {
        throw ERangeError(QStringLiteral("Import de « %1 » : la case %2 n'existe pas (0 à 9).")
                              .arg(fileName)
                              .arg(slot));
    }
}

} // namespace

bool ImportCardImage(const QString &fileName, TCardImages &Images, int slot,
                     const WarningSink &warn)
{
    const PictureKind kind = kindOf(fileName);
    if (kind == PictureKind::Unsupported) {
        warn(QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png"));
        return false;
    }
    const char *format = readerFormat(kind);
    const QByteArray bytes = readWholeFile(fileName);
    // The header alone tells the size, so a huge picture is refused
    // without decoding it.
    if (pictureSize(bytes, format, fileName) != QSize(CARD_WIDTH, CARD_HEIGHT)) {
        warn(QStringLiteral("L'image doit avoir les dimensions suivante : 100x160."));
        return false;
    }
    if (kind == PictureKind::Png) {
        TPNGObject copy;
        copy.loadFromBytes(bytes, fileName);
        checkSlot(slot, fileName);
        Images[slot] = std::move(copy);
        return true;
    }
    const QImage pixels = decodePicture(bytes, format, fileName);
    checkSlot(slot, fileName);
    if (kind == PictureKind::Bitmap)
        BitmapToPNG(pixels, Images[slot]);
    else
        JPEGToPNG(pixels, Images[slot]);
    return true;
}

void BitmapToPNG(const QImage &bitmap, TPNGObject &png)
{
    png.assignPixels(bitmap);
}

void JPEGToPNG(const QImage &jpeg, TPNGObject &png)
{
    png.assignPixels(jpeg);
}
