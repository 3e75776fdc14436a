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
