#pragma once

#include "zdkapi.h"

#include <QString>
#include <QStringList>

namespace deckwright {

// What the window calls one picture of a set: "Dos", "Carte 3", or
// "Carte 3, seconde face". 0 <= slot < CARD_IMAGE_COUNT.
QString faceCaption(int slot, CardSide side);

// What a save points out before it writes (the user may still save): a
// second face that is its own first face again, which makes the pair teach
// nothing, and one word on two values, which a player who goes by the words
// cannot tell apart. The two faces of one value may share their word.
// One sentence a remark, in slot order; none for a set without extras.
QStringList pairRemarks(const TCardImages &Images, const TCardSetExtras &extras);

} // namespace deckwright
