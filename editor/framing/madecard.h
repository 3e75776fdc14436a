#pragma once

#include "sharppicture.h"

#include <QImage>

// A card the editor made (a framed photo, a word card), as a slot or a
// second face receives it: its 100 x 160 picture and, when its source holds
// more detail than that, the sharper version the picture is reduced from,
// so that the two never disagree.
struct MadeCard {
    QImage picture;      // 100 x 160, RGB32
    TSharpPicture sharp; // empty when the source gives no more than the card

    bool isNull() const { return picture.isNull(); }
};

// `sharp` (5:8, wider than a card) as a card: stored in `format`, its
// picture reducePicture(sharp). Throws as encodeSharpPicture does.
MadeCard madeFromSharp(const QImage &sharp, SharpFormat format);
