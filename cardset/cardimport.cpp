#include "cardimport.h"

#include "imagereading.h"
#include "inputfile.h"

#include <QFile>

namespace {

// A photograph of several megabytes chosen by mistake must get the size
// warning, as any picture of the wrong size does, rather than the refusal of
// a file too large to decode: its header is read from the file's first
// bytes. An invalid size for a file within maxPictureFileSize, or whose header does
// not lie in those bytes; reading the whole file then decides.
QSize sizeOfLargeFile(const QString &fileName, PictureFormat format)
{
    constexpr qint64 headerBytes = 256 * 1024;
    const QByteArray native = nativeFileName(fileName);
    QFile file;
    if (native.isEmpty() || openInputFile(file, native, fileName) != InputStatus::Opened
        || file.size() <= maxPictureFileSize)
        return {};
    return announcedPictureSize(file.read(headerBytes), format);
}

void checkSlot(int slot, const QString &fileName)
{
    if (slot < 0 || slot >= CARD_IMAGE_COUNT) {
        throw ERangeError(QStringLiteral("Import de « %1 » : la case %2 n'existe pas (0 à 9).")
                              .arg(fileName)
                              .arg(slot));
    }
}

} // namespace

bool ImportCardImage(const QString &fileName, TCardImages &Images, int slot,
                     const WarningSink &warn)
{
    const std::optional<PictureFormat> format = pictureFormatForName(fileName);
    if (!format) {
        warn(QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png"));
        return false;
    }
    if (const QSize size = sizeOfLargeFile(fileName, *format);
        size.isValid() && size != QSize(cardWidth, cardHeight)) {
        warn(QStringLiteral("L'image doit avoir les dimensions suivante : 100x160."));
        return false;
    }
    const QByteArray bytes = readWholeFile(fileName);
    // The header alone tells the size, so a huge picture is refused
    // without decoding it.
    if (pictureSize(bytes, *format, fileName) != QSize(cardWidth, cardHeight)) {
        warn(QStringLiteral("L'image doit avoir les dimensions suivante : 100x160."));
        return false;
    }
    if (*format == PictureFormat::Png) {
        TPNGObject copy;
        copy.loadFromBytes(bytes, fileName);
        checkSlot(slot, fileName);
        Images[slot] = std::move(copy);
        return true;
    }
    // A bitmap's alpha is dropped with its colour kept, so that what the
    // slot shows is what a saved set holds.
    const QImage pixels = decodePicture(bytes, *format, fileName, Transparency::Drop);
    checkSlot(slot, fileName);
    if (*format == PictureFormat::Bmp)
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
