/*
 * Draws a word card once, large, and derives everything stored from that one drawing.
 */
#include "madewordcard.h"

#include "errors.h"

namespace deckwright {

QImage renderSharpWordCard(const WordCardLayout &layout, WordCardStyle style)
{
    return renderWordCard(layout, style, sharpPictureMaxSize);
}

MadeCard wordCardFromSharp(const QImage &sharp)
{
    return madeFromSharp(sharp, SharpFormat::Png);
}

MadeCard makeWordCard(const QString &text, WordCardStyle style)
{
    const WordCardLayout layout = layoutWordCard(text);
    // The layout itself says why a text makes no card; nothing is drawn then.
    if (!layout.isValid())
        throw ERangeError(wordCardProblemText(layout.problem));
    return wordCardFromSharp(renderSharpWordCard(layout, style));
}

} // namespace deckwright
