#pragma once

#include "catalogue.h"

#include <QImage>
#include <array>

// The ten pictures of a set in slot order: the back, then values 1 to 9.
std::array<QImage, 10> paintCardSet(const CardSetDesign &design);

// All the sets' pictures side by side, one row per set, for looking over
// the artwork at a glance.
QImage contactSheet(const std::vector<CardSetDesign> &designs);

// Writes the set into `folder` with the card-set library, then reads it back
// and checks name and pixels, so a faulty set never ships silently.
// Throws the library's errors, and EZdkError when the check fails.
void saveCardSet(const CardSetDesign &design, const QString &folder);
