#pragma once

#include "zdkapi.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace deckwright {

// The order in which photos fill a set: the faces first, Carte 1 to Carte 9,
// then the back, which a family set most often leaves for last.
inline constexpr std::array<int, CardImageCount> photoFillOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

// Which photo goes to which empty slot, and what is left over on either side.
struct PhotoPlan {
    struct Placement {
        int slot = 0;
        QString photo;
        bool operator==(const Placement &) const = default;
    };
    QList<Placement> placements;  // in photoFillOrder
    QList<int> stillEmpty;        // slots no photo reached, in photoFillOrder
    QStringList unused;           // photos beyond the last empty slot, in the order given
    bool operator==(const PhotoPlan &) const = default;
};

// The photos go, in the order given, to the slots not yet `filled`.
PhotoPlan planPhotos(const std::array<bool, CardImageCount> &filled, const QStringList &photos);

// Whether a player would take the two cards for the same face: identical,
// or apart only by what a second copy of a photo brings (compression,
// a slightly different size or frame). Two such faces would put four equal
// cards on the board.
bool cardsLookAlike(const QImage &a, const QImage &b);

// The pairs (i, j), i < j, of `cards` that look alike.
QList<std::pair<int, int>> lookAlikeCards(const QList<QImage> &cards);

} // namespace deckwright
