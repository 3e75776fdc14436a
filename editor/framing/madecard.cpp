#include "madecard.h"

#include "zdkapi.h"

// The picture is reduced from the pixels before they are encoded, so that a
// JPEG's loss reaches the sharper version alone.
MadeCard madeFromSharp(const QImage &sharp, SharpFormat format)
{
    return {reducePicture(sharp, QSize(cardWidth, cardHeight)), encodeSharpPicture(sharp, format)};
}
