/*
 * Turns a set's pictures and extras into the deck to print, then tells which pictures a print uses
 * and which of them are soft. deckOf() appends to `pictures` and records positions in it as
 * `cards`; printedPictures() and softCaptions() follow those positions, so `pictures` must not be
 * reordered once `cards` is filled.
 */
#include "printdeck.h"

#include "errors.h"
#include "sharppicture.h"

QList<int> PrintDeck::printedPictures(bool facesOnly) const
{
    // Flags, not a growing list: a value without a second face names its picture twice in `cards`,
    // and it must come out once.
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

PrintPicture printPicture(const TPNGObject &picture, const TSharpPicture &sharp, const QString &caption)
{
    if (!sharp.isEmpty()) {
        try {
            return {decodeSharpPicture(sharp, sharp.Size, caption), false, caption};
        } catch (const EDecodeError &) {
            // Damaged since the set was read: the card prints as the game
            // shows it, and the preview names it among the soft ones.
        }
    }
    return printPicture(picture, caption);
}

PrintPicture printPicture(const TPNGObject &picture, const QString &caption)
{
    // Both sides must fit: 100 × 160 is soft, 101 × 160 is not.
    return {picture.image(), picture.width() <= cardWidth && picture.height() <= cardHeight, caption};
}

PrintDeck deckOf(const TCardImages &images, const TCardSetExtras &extras, const QString &name)
{
    PrintDeck deck;
    deck.name = name;
    deck.back = 0;
    deck.pictures.append(printPicture(images[0], extras.Sharp[0], cardSlotCaption(0)));
    for (int value = 1; value < CARD_IMAGE_COUNT; ++value) {
        // The size before appending is the new picture's index. With a second face, value 1 gives
        // cards 1 and 2, and value 2 starts at 3; without one, it gives 1 and 1.
        const int first = int(deck.pictures.size());
        deck.pictures.append(printPicture(images[value], extras.Sharp[value], cardSlotCaption(value)));
        int second = first;
        if (extras.hasSecondFace(value)) {
            second = int(deck.pictures.size());
            deck.pictures.append(printPicture(extras.SecondFaces[value], extras.SecondSharp[value],
                                              cardSlotCaption(value) + QStringLiteral(", seconde face")));
        }
        deck.cards << first << second;
    }
    return deck;
}

PrintDeck deckOf(const TCardImages &images, const QString &name)
{
    return deckOf(images, TCardSetExtras(), name);
}
