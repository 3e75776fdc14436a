#pragma once

#include "catalogue.h"

#include <QImage>
#include <array>

// The ten pictures of a set in slot order: the back, then values 1 to 9;
// `scale` times the card's size (cardpainter.h).
std::array<QImage, 10> paintCardSet(const CardSetDesign &design, int scale = 1);

// The pictures of a set with second faces: `first` as paintCardSet gives
// them, `second[v]` the second face of value v (`second[0]` stays null).
struct PairSetPictures {
    std::array<QImage, 10> first;
    std::array<QImage, 10> second;
};
PairSetPictures paintPairSet(const PairSetDesign &design, int scale = 1);

// How far a card picture and its sharper version, reduced to the card's
// size as every program reduces it, disagree: their mean difference in
// levels (0 to 255) a channel. Each is drawn at its own size, so edges
// fall a little differently: 1.5 to 5 levels on a face, up to 9 on a back
// whose fine pattern is all edges. Another card differs by 6 (a face
// with one dot more) to 130.
double sharpDisagreement(const QImage &card, const QImage &sharp);
inline constexpr double maxSharpDisagreement = 10.0;

// All the sets' pictures side by side, one row per set and a second row
// for the second faces, for looking over the artwork at a glance.
QImage contactSheet(const std::vector<CardSetDesign> &designs,
                    const std::vector<PairSetDesign> &pairDesigns);

// Writes the set into `folder` with the card-set library, each picture with
// its sharper version (PNG), then reads it back and checks name, pixels and
// sharper versions, so a faulty set never ships silently. Throws the
// library's errors, and EZdkError when a check fails or a sharper version
// disagrees with its card picture.
void saveCardSet(const CardSetDesign &design, const QString &folder);
// The same with the second faces and the words, which read back too.
void saveCardSet(const PairSetDesign &design, const QString &folder);
