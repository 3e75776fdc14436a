#pragma once

#include <QImage>
#include <QString>

// The set of numbers: the pair of value v is its digit and v dots, so that
// a child matches a numeral with the quantity it stands for.
namespace Numbers {
// The word a teacher says for the value: "un" to "neuf".
QString word(int value); // 1 <= value <= 9
// The digit, large, and its word written beneath.
QImage digitFace(int value, int scale);
// v dots on a three by three grid, as a die shows them.
QImage dotsFace(int value, int scale);
}
