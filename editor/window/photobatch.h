#pragma once

#include "framegeometry.h"
#include "madecard.h"
#include "photosource.h"
#include "stepreport.h"
#include "zdkapi.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace deckwright {

// The order in which photos fill a set: the faces first, Carte 1 to Carte 9,
// then the back, which a family set most often leaves for last.
inline constexpr std::array<int, CARD_IMAGE_COUNT> photoFillOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

// A card made from one photo, framed by default (fill, on the subject the
// finder guessed) or as the user framed it since; or, in a list, a card made
// from a word.
struct PhotoCard {
    int slot = 0;
    QString path;
    PhotoSource photo;
    FrameGeometry geometry;
    QColor border;
    QImage card;
    CardSide side = CardSide::First;
    TSharpPicture sharp{}; // the card's sharper version, when it has one
    QString text{}; // a word card's text: such a card has no photo to frame again
    QString word{}; // the word the card brings to its slot, in a list
    // False while the card stands as the finder framed it without being
    // sure of the subject (subjectfinder.h): the review asks for a look.
    bool subjectSure = true;

    MadeCard made() const { return {card, sharp}; }
};

// What a batch of photos gave: the cards, in photoFillOrder, and what was
// left over on either side. A list's batch gives each value its two faces
// together and replaces what its slots held.
struct PhotoBatch {
    QList<PhotoCard> cards;
    QList<int> stillEmpty;    // slots no photo reached, in photoFillOrder
    QStringList unused;       // photos beyond the last empty slot, in the order given
    QStringList unreadable;   // one line each: why a photo (a list's line) gave no card
    bool fromList = false;
    QList<int> replaced;      // filled slots that a list's cards replace
};

// The border a new framing starts with: the photo's edge colour, or white
// when it has none.
QColor defaultBorder(const PhotoSource &photo);

// Reads the photos in the order given and makes a card of each for the next
// slot that is not `filled`; a photo that cannot be read leaves its slot to
// the next photo. Nothing is stored anywhere. nullopt when `progress`
// stopped the batch.
std::optional<PhotoBatch> makePhotoCards(const std::array<bool, CARD_IMAGE_COUNT> &filled, const QStringList &photos,
                                         const StepReport &progress);

// Whether a player would take the two cards for the same face: identical,
// or apart only by what a second copy of a photo brings (compression,
// a slightly different size or frame). Two such faces would put four equal
// cards on the board.
bool cardsLookAlike(const QImage &a, const QImage &b);

// The pairs (i, j), i < j, of `cards` that look alike.
QList<std::pair<int, int>> lookAlikeCards(const QList<QImage> &cards);

} // namespace deckwright
