#pragma once

#include "madecard.h"
#include "wordcard.h"

namespace deckwright {

// A word card as a set keeps it: drawn at the largest sharper size and
// stored as a PNG, whose flat colours and crisp edges a JPEG would smear;
// its 100 x 160 picture is that drawing reduced.
QImage renderSharpWordCard(const WordCardLayout &layout, WordCardStyle style);
MadeCard wordCardFromSharp(const QImage &sharp);
// Throws ERangeError as renderWordCard() does for a text that makes no card.
MadeCard makeWordCard(const QString &text, WordCardStyle style);

} // namespace deckwright
