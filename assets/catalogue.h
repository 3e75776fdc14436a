#pragma once

#include "cardpainter.h"

#include <QString>
#include <array>
#include <vector>

// One shipped card set: its file in the sets folder, the name the game's
// menu shows, its back and its nine faces (faces[v - 1] is value v).
struct CardSetDesign {
    QString fileName;
    QString name;
    BackPainter back;
    std::array<FaceDesign, 9> faces;
};

// Every set the game ships with; the first is the one it starts with.
std::vector<CardSetDesign> shippedSets();

// A shipped set whose pairs join two different faces: value v's first face
// and its second face. Every picture has its word.
struct PairSetDesign {
    QString fileName;
    QString name;
    BackPainter back;
    QString backWord;
    QImage (*firstFace)(int value, int scale); // 1 <= value <= 9, as paintFace's scale
    QImage (*secondFace)(int value, int scale);
    QString (*word)(int value);     // the same on both faces of the pair
};

// The shipped sets with second faces, after shippedSets() in the menu.
std::vector<PairSetDesign> shippedPairSets();
