/*
 * Turns set designs into pictures and the pictures into set files. paintCardSet and paintPairSet
 * give the images by slot, with the back in slot 0 and each value in the slot of its number. Both
 * saveCardSet functions paint a set at card size and at sharpScale, compare the two, write the
 * file, then load it again and check it against what is still in memory. Failures are thrown as
 * exceptions. contactSheet uses the same painting functions but writes no file.
 */
#include "cardsetart.h"

#include "cp1252.h"
#include "sharppicture.h"
#include "zdkapi.h"

#include <QDir>
#include <QPainter>

#include <cstdlib>

std::array<QImage, 10> paintCardSet(const CardSetDesign &design, int scale)
{
    std::array<QImage, 10> pictures;
    pictures[0] = paintBack(design.back, scale);
    // The faces are stored from index 0 but the slots count from the back, so value 1 takes
    // faces[0] and goes into slot 1.
    for (int value = 1; value <= 9; ++value)
        pictures[value] = paintFace(design.faces[value - 1], value, scale);
    return pictures;
}

// The design's own functions draw both faces of a value. second[0] is left a null image, which
// sharpVersions and contactSheet skip.
PairSetPictures paintPairSet(const PairSetDesign &design, int scale)
{
    PairSetPictures pictures;
    pictures.first[0] = paintBack(design.back, scale);
    for (int value = 1; value <= 9; ++value) {
        pictures.first[value] = design.firstFace(value, scale);
        pictures.second[value] = design.secondFace(value, scale);
    }
    return pictures;
}

// Reduces the sharper picture to the card's size, then averages the absolute differences of red,
// green and blue over all pixels. If red alone is off by 9 everywhere, the result is 3.
double sharpDisagreement(const QImage &card, const QImage &sharp)
{
    const QImage reduced = reducePicture(sharp, card.size());
    // The rows are read below as QRgb values, which needs a format of 32 bits a pixel.
    const QImage drawn = card.convertToFormat(QImage::Format_RGB32);
    // Different sizes cannot be compared pixel by pixel. 255 is the largest mean possible, so it
    // exceeds maxSharpDisagreement and the caller refuses the picture.
    if (reduced.size() != drawn.size())
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(reduced.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            sum += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x]))
                + std::abs(qBlue(a[x]) - qBlue(b[x]));
    }
    return double(sum) / (3.0 * drawn.width() * drawn.height());
}

QImage contactSheet(const std::vector<CardSetDesign> &designs,
                    const std::vector<PairSetDesign> &pairDesigns)
{
    // A plain set adds one row and a pair set two, so the sheet's height follows from the rows
    // gathered here rather than from the number of designs.
    std::vector<std::array<QImage, 10>> rows;
    for (const CardSetDesign &design : designs)
        rows.push_back(paintCardSet(design));
    for (const PairSetDesign &design : pairDesigns) {
        const PairSetPictures pictures = paintPairSet(design);
        rows.push_back(pictures.first);
        rows.push_back(pictures.second);
    }

    constexpr int gap = 8;
    const int columns = 10;
    // One gap comes before the first card and one after each card: ten cards 100 wide make 8 + 10
    // * 108 = 1088 pixels.
    QImage sheet(gap + columns * (cardWidth + gap), gap + int(rows.size()) * (cardHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(Palette::Board));
    QPainter painter(&sheet);
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < columns; ++column) {
            // A row of second faces has no back, so its first column keeps the board's colour.
            if (!rows[row][column].isNull())
                painter.drawImage(gap + column * (cardWidth + gap), gap + row * (cardHeight + gap),
                                  rows[row][column]);
        }
    }
    return sheet;
}

namespace {

// The library would quietly cut a long name or turn a stray character into
// '?'; a shipped name must survive unchanged.
void checkName(const QString &name)
{
    // A name of exactly CARDS_SET_NAME_MAX passes. QString counts UTF-16 units, and each
    // Windows-1252 character takes just one.
    if (name.size() > CARDS_SET_NAME_MAX)
        throw ERangeError(QStringLiteral("The name \"%1\" is longer than %2 characters.")
                              .arg(name).arg(CARDS_SET_NAME_MAX));
    for (QChar c : name) {
        if (!isCp1252(c))
            throw ERangeError(QStringLiteral("The name \"%1\" holds a character outside "
                                             "Windows-1252.").arg(name));
    }
}

// Expects CARD_IMAGE_COUNT to be no more than ten, the length of the array it reads.
TCardImages cardImages(const std::array<QImage, 10> &pictures)
{
    TCardImages images;
    CreateCardImages(images);
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        images[slot].assignPixels(pictures[slot]);
    return images;
}

// Each sharper version stored as a PNG, once it agrees with its card.
std::array<TSharpPicture, 10> sharpVersions(const QString &fileName, const std::array<QImage, 10> &cards,
                                            const std::array<QImage, 10> &sharp)
{
    std::array<TSharpPicture, 10> versions;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        // The missing back among the second faces ends up here; its entry stays
        // default-constructed, and the null card picture is never compared.
        if (sharp[slot].isNull())
            continue;
        const double disagreement = sharpDisagreement(cards[slot], sharp[slot]);
        // A disagreement of exactly maxSharpDisagreement still passes. Both saveCardSet functions
        // come here before writing, so a refusal means that no file is written.
        if (disagreement > maxSharpDisagreement)
            throw EZdkError(QStringLiteral("%1: the sharper version of picture %2 differs from it by %3 levels.")
                                .arg(fileName).arg(slot).arg(disagreement));
        versions[slot] = encodeSharpPicture(sharp[slot], SharpFormat::Png);
    }
    return versions;
}

// Both sides go to one format first, so that only size and colour count. The match must be exact:
// one pixel a single level off fails.
bool samePixels(const TPNGObject &read, const QImage &drawn)
{
    return read.image().convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
}

void checkPictures(const QString &fileName, const TCardImages &reread, const std::array<QImage, 10> &pictures)
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (!samePixels(reread[slot], pictures[slot]))
            throw EZdkError(QStringLiteral("%1: picture %2 does not read back as drawn.")
                                .arg(fileName).arg(slot));
    }
}

} // namespace

// The name and the sharper versions are checked before the file is written. The checks after that
// need the finished file, so when one of them throws, the file stays in the folder.
void saveCardSet(const CardSetDesign &design, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(design.fileName);
    checkName(design.name);
    const auto pictures = paintCardSet(design);
    TCardSetExtras extras;
    extras.Sharp = sharpVersions(fileName, pictures, paintCardSet(design, sharpScale));
    SaveCardsSet(fileName, cardImages(pictures), design.name, extras);

    TCardImages reread;
    CreateCardImages(reread);
    QString name;
    TCardSetExtras rereadExtras;
    QStringList dropped;
    // The load has to come first in this chain: it fills in name and dropped, which the later
    // conditions read only if it succeeded. Anything listed in dropped counts as a failure, even
    // when the load itself reports success.
    if (!LoadCardsSet(fileName, reread, name, rereadExtras, dropped) || name != design.name
        || !dropped.isEmpty())
        throw EZdkError(QStringLiteral("%1 does not read back as the set \"%2\". %3")
                            .arg(fileName, design.name, dropped.join(QLatin1Char(' '))));
    // Compares with the pictures painted above, so a change made on the way into the file or back
    // out is noticed.
    checkPictures(fileName, reread, pictures);
    if (!(rereadExtras == extras))
        throw EZdkError(QStringLiteral("%1: the sharper versions do not read back as written.").arg(fileName));
}

void saveCardSet(const PairSetDesign &design, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(design.fileName);
    checkName(design.name);
    const PairSetPictures pictures = paintPairSet(design);
    const PairSetPictures sharp = paintPairSet(design, sharpScale);
    TCardSetExtras extras;
    // Slot 0 has a word for the back in Words only; SecondWords[0] keeps its default. For the
    // values 1 to 9 both faces get the same word.
    extras.Words[0] = design.backWord;
    for (int value = 1; value <= 9; ++value) {
        extras.SecondFaces[value].assignPixels(pictures.second[value]);
        extras.Words[value] = design.word(value);
        extras.SecondWords[value] = design.word(value);
    }
    extras.Sharp = sharpVersions(fileName, pictures.first, sharp.first);
    // pictures.second and sharp.second both have a null slot 0, so SecondSharp[0] stays empty.
    extras.SecondSharp = sharpVersions(fileName, pictures.second, sharp.second);
    SaveCardsSet(fileName, cardImages(pictures.first), design.name, extras);

    TCardImages reread;
    CreateCardImages(reread);
    QString name;
    TCardSetExtras rereadExtras;
    QStringList dropped;
    if (!LoadCardsSet(fileName, reread, name, rereadExtras, dropped) || name != design.name
        || !dropped.isEmpty())
        throw EZdkError(QStringLiteral("%1 does not read back as the set \"%2\". %3")
                            .arg(fileName, design.name, dropped.join(QLatin1Char(' '))));
    checkPictures(fileName, reread, pictures.first);
    // Starts at 1 because no second face was assigned to slot 0.
    for (int value = 1; value <= 9; ++value) {
        if (!samePixels(rereadExtras.SecondFaces[value], pictures.second[value]))
            throw EZdkError(QStringLiteral("%1: the second face of %2 does not read back as drawn.")
                                .arg(fileName).arg(value));
    }
    // Whole arrays are compared, so the SecondWords[0] that was never set must also come back
    // unchanged.
    if (rereadExtras.Words != extras.Words || rereadExtras.SecondWords != extras.SecondWords)
        throw EZdkError(QStringLiteral("%1: the words do not read back as written.").arg(fileName));
    if (rereadExtras.Sharp != extras.Sharp || rereadExtras.SecondSharp != extras.SecondSharp)
        throw EZdkError(QStringLiteral("%1: the sharper versions do not read back as written.").arg(fileName));
}
