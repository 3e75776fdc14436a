#pragma once

#include "catalogue.h"

#include <QImage>
#include <array>

// The ten pictures of a set in slot order: the back, then values 1 to 9.
std::array<QImage, 10> paintCardSet(const CardSetDesign &design);

// The pictures of a set with second faces: `first` as paintCardSet gives
// them, `second[v]` the second face of value v (`second[0]` stays null).
struct PairSetPictures {
    std::array<QImage, 10> first;
    std::array<QImage, 10> second;
};
PairSetPictures paintPairSet(const PairSetDesign &design);

// All the sets' pictures side by side, one row per set and a second row
// for the second faces, for looking over the artwork at a glance.
QImage contactSheet(const std::vector<CardSetDesign> &designs,
                    const std::vector<PairSetDesign> &pairDesigns);

// Writes the set into `folder` with the card-set library, then reads it back
// and checks name and pixels, so a faulty set never ships silently.
// Throws the library's errors, and EZdkError when the check fails.
void saveCardSet(const CardSetDesign &design, const QString &folder);
// The same with the second faces and the words, which read back too.
void saveCardSet(const PairSetDesign &design, const QString &folder);
