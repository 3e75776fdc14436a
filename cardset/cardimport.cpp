#include "zdkapi.h"

#include "imagereading.h"
#include "inputfile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

// A photograph of several megabytes chosen by mistake must get the size
// warning, as any picture of the wrong size does, rather than the refusal of
// a file too large to decode: its header is read from the file's first
// bytes. An invalid size for a file within MaxPictureFileSize, or whose header does
// not lie in those bytes; reading the whole file then decides.
QSize sizeOfLargeFile(const QString &fileName, const char *format)
{
    constexpr qint64 headerBytes = 256 * 1024;
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() <= MaxPictureFileSize)
        return {};
    QFile file;
    if (openInputFile(file, QFile::encodeName(fileName), fileName) != InputStatus::Opened)
        return {};
    return announcedPictureSize(file.read(headerBytes), format);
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
    const char *format = pictureFormatForName(fileName);
    if (!format) {
        warn(QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png"));
        return false;
    }
    if (const QSize size = sizeOfLargeFile(fileName, format);
        size.isValid() && size != QSize(CARD_WIDTH, CARD_HEIGHT)) {
        warn(QStringLiteral("L'image doit avoir les dimensions suivante : 100x160."));
        return false;
    }
    const QByteArray bytes = readWholeFile(fileName);
    // The header alone tells the size, so a huge picture is refused
    // without decoding it.
    if (pictureSize(bytes, format, fileName) != QSize(CARD_WIDTH, CARD_HEIGHT)) {
        warn(QStringLiteral("L'image doit avoir les dimensions suivante : 100x160."));
        return false;
    }
    if (std::strcmp(format, "png") == 0) {
        TPNGObject copy;
        copy.loadFromBytes(bytes, fileName);
        checkSlot(slot, fileName);
        Images[slot] = std::move(copy);
        return true;
    }
    // A bitmap's alpha is dropped with its colour kept, so that what the
    // slot shows is what a saved set holds.
    const QImage pixels = decodePicture(bytes, format, fileName, Transparency::Drop);
    checkSlot(slot, fileName);
    if (std::strcmp(format, "bmp") == 0)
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
