#pragma once

#include "zdkapi.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One picture as the printing takes it. The printing draws `image` itself,
// never a copy converted per card, so that a PDF holds each picture once
// (Qt's PDF writer knows a picture again by its QImage::cacheKey()).
struct PrintPicture {
    QImage image;      // the sharpest version of the picture that the set holds
    // Only the card's 100 × 160 picture exists: on paper it is enlarged
    // several times over and prints soft.
    bool soft = false;
    QString caption;   // as the editor names it: "Dos", "Carte 3", "Carte 3, seconde face"
};

// What is printed: every card of the game, and the back.
struct PrintDeck {
    QString name;                 // the set's name, for the footer
    QList<PrintPicture> pictures; // each distinct picture once
    QList<int> cards;             // the cards in the order they are printed: each its face's index in `pictures`
    int back = 0;                 // the back's index in `pictures`

    // The pictures printed, in the order of `pictures`: the faces', and the
    // back's unless only the faces are printed.
    QList<int> printedPictures(bool facesOnly) const;
    // The captions of the soft ones among them.
    QStringList softCaptions(bool facesOnly) const;
};

// A picture of the set as printing takes it: its sharper version, decoded
// at its own size, where the set holds one that decodes; else the picture
// itself, soft when it is no larger than the card picture, as every picture
// of a classic set is.
PrintPicture printPicture(const TPNGObject &picture, const TSharpPicture &sharp, const QString &caption);
PrintPicture printPicture(const TPNGObject &picture, const QString &caption);

// The cards of a set: for each value, its two cards, side by side. Both show
// the value's picture, unless the value has a second face: then the second
// card shows that. Each picture prints from its sharper version if it has
// one.
PrintDeck deckOf(const TCardImages &images, const TCardSetExtras &extras, const QString &name);
PrintDeck deckOf(const TCardImages &images, const QString &name);
