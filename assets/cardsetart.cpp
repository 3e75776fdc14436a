#include "cardsetart.h"

#include "cp1252.h"
#include "zdkapi.h"

#include <QDir>
#include <QPainter>

std::array<QImage, 10> paintCardSet(const CardSetDesign &design)
{
    std::array<QImage, 10> pictures;
    pictures[0] = paintBack(design.back);
    for (int value = 1; value <= 9; ++value)
        pictures[value] = paintFace(design.faces[value - 1], value);
    return pictures;
}

PairSetPictures paintPairSet(const PairSetDesign &design)
{
    PairSetPictures pictures;
    pictures.first[0] = paintBack(design.back);
    for (int value = 1; value <= 9; ++value) {
        pictures.first[value] = design.firstFace(value);
        pictures.second[value] = design.secondFace(value);
    }
    return pictures;
}

QImage contactSheet(const std::vector<CardSetDesign> &designs,
                    const std::vector<PairSetDesign> &pairDesigns)
{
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
    QImage sheet(gap + columns * (cardWidth + gap), gap + int(rows.size()) * (cardHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(Palette::Board));
    QPainter painter(&sheet);
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < columns; ++column) {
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
    if (name.size() > CARDS_SET_NAME_MAX)
        throw ERangeError(QStringLiteral("The name \"%1\" is longer than %2 characters.")
                              .arg(name).arg(CARDS_SET_NAME_MAX));
    for (QChar c : name) {
        if (!isCp1252(c))
            throw ERangeError(QStringLiteral("The name \"%1\" holds a character outside "
                                             "Windows-1252.").arg(name));
    }
}

TCardImages cardImages(const std::array<QImage, 10> &pictures)
{
    TCardImages images;
    CreateCardImages(images);
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        images[slot].assignPixels(pictures[slot]);
    return images;
}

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

void saveCardSet(const CardSetDesign &design, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(design.fileName);
    checkName(design.name);
    const auto pictures = paintCardSet(design);
    SaveCardsSet(fileName, cardImages(pictures), design.name);

    TCardImages reread;
    CreateCardImages(reread);
    QString name;
    if (!LoadCardsSet(fileName, reread, name) || name != design.name)
        throw EZdkError(QStringLiteral("%1 does not read back as the set \"%2\".")
                            .arg(fileName, design.name));
    checkPictures(fileName, reread, pictures);
}

void saveCardSet(const PairSetDesign &design, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(design.fileName);
    checkName(design.name);
    const PairSetPictures pictures = paintPairSet(design);
    TCardSetExtras extras;
    extras.Words[0] = design.backWord;
    for (int value = 1; value <= 9; ++value) {
        extras.SecondFaces[value].assignPixels(pictures.second[value]);
        extras.Words[value] = design.word(value);
        extras.SecondWords[value] = design.word(value);
    }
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
    for (int value = 1; value <= 9; ++value) {
        if (!samePixels(rereadExtras.SecondFaces[value], pictures.second[value]))
            throw EZdkError(QStringLiteral("%1: the second face of %2 does not read back as drawn.")
                                .arg(fileName).arg(value));
    }
    if (rereadExtras.Words != extras.Words || rereadExtras.SecondWords != extras.SecondWords)
        throw EZdkError(QStringLiteral("%1: the words do not read back as written.").arg(fileName));
}
