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

QImage contactSheet(const std::vector<CardSetDesign> &designs)
{
    constexpr int gap = 8;
    const int columns = 10;
    const int rows = int(designs.size());
    QImage sheet(gap + columns * (cardWidth + gap), gap + rows * (cardHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(Palette::Board));
    QPainter painter(&sheet);
    for (int row = 0; row < rows; ++row) {
        const auto pictures = paintCardSet(designs[row]);
        for (int column = 0; column < columns; ++column)
            painter.drawImage(gap + column * (cardWidth + gap), gap + row * (cardHeight + gap),
                              pictures[column]);
    }
    return sheet;
}

void saveCardSet(const CardSetDesign &design, const QString &folder)
{
    const QString fileName = QDir(folder).filePath(design.fileName);
    // The library would quietly cut a long name or turn a stray character
    // into '?'; a shipped name must survive unchanged.
    if (design.name.size() > CARDS_SET_NAME_MAX)
        throw ERangeError(QStringLiteral("The name \"%1\" is longer than %2 characters.")
                              .arg(design.name).arg(CARDS_SET_NAME_MAX));
    for (QChar c : design.name) {
        if (!isCp1252(c))
            throw ERangeError(QStringLiteral("The name \"%1\" holds a character outside "
                                             "Windows-1252.").arg(design.name));
    }

    const auto pictures = paintCardSet(design);
    TCardImages images;
    CreateCardImages(images);
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        images[slot].assignPixels(pictures[slot]);
    SaveCardsSet(fileName, images, design.name);

    TCardImages reread;
    CreateCardImages(reread);
    QString name;
    if (!LoadCardsSet(fileName, reread, name) || name != design.name)
        throw EZdkError(QStringLiteral("%1 does not read back as the set \"%2\".")
                            .arg(fileName, design.name));
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (reread[slot].image().convertToFormat(QImage::Format_RGB32)
            != pictures[slot].convertToFormat(QImage::Format_RGB32))
            throw EZdkError(QStringLiteral("%1: picture %2 does not read back as drawn.")
                                .arg(fileName).arg(slot));
    }
}
