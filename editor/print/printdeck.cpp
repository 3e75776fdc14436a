#include "printdeck.h"

QList<int> PrintDeck::printedPictures(bool facesOnly) const
{
    QList<bool> printed(pictures.size(), false);
    for (int card : cards)
        printed[card] = true;
    if (!facesOnly)
        printed[back] = true;
    QList<int> indices;
    for (int i = 0; i < int(pictures.size()); ++i) {
        if (printed[i])
            indices << i;
    }
    return indices;
}

QStringList PrintDeck::softCaptions(bool facesOnly) const
{
    QStringList captions;
    for (int i : printedPictures(facesOnly)) {
        if (pictures[i].soft)
            captions << pictures[i].caption;
    }
    return captions;
}

PrintPicture printPicture(const TPNGObject &picture, const QString &caption)
{
    return {picture.image(), picture.width() <= cardWidth && picture.height() <= cardHeight, caption};
}

PrintDeck deckOf(const TCardImages &images, const TCardSetExtras &extras, const QString &name)
{
    PrintDeck deck;
    deck.name = name;
    deck.back = 0;
    deck.pictures.append(printPicture(images[0], cardSlotCaption(0)));
    for (int value = 1; value < CARD_IMAGE_COUNT; ++value) {
        const int first = int(deck.pictures.size());
        deck.pictures.append(printPicture(images[value], cardSlotCaption(value)));
        int second = first;
        if (extras.hasSecondFace(value)) {
            second = int(deck.pictures.size());
            deck.pictures.append(
                printPicture(extras.SecondFaces[value], cardSlotCaption(value) + QStringLiteral(", seconde face")));
        }
        deck.cards << first << second;
    }
    return deck;
}

PrintDeck deckOf(const TCardImages &images, const QString &name)
{
    return deckOf(images, TCardSetExtras(), name);
}
