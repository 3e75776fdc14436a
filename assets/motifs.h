/*
 * Gives the motifs one common signature, grouped by theme, so that a single function pointer type
 * fits them all. A motif takes no position or size, so the caller moves and scales the painter
 * beforehand. The ink sets the main colour; shades for outlines and details are derived from it.
 */
#pragma once

#include "ink.h"

class QPainter;

// Each draws one motif upright in the 100-unit box centred on the origin.

namespace Shapes {
void circle(QPainter &painter, const Ink &ink);
void square(QPainter &painter, const Ink &ink);
void triangle(QPainter &painter, const Ink &ink);
void diamond(QPainter &painter, const Ink &ink);
void star(QPainter &painter, const Ink &ink);
void heart(QPainter &painter, const Ink &ink);
void hexagon(QPainter &painter, const Ink &ink);
void plus(QPainter &painter, const Ink &ink);
void spade(QPainter &painter, const Ink &ink);
}

namespace Sea {
void fish(QPainter &painter, const Ink &ink);
void starfish(QPainter &painter, const Ink &ink);
void crab(QPainter &painter, const Ink &ink);
void jellyfish(QPainter &painter, const Ink &ink);
void sailboat(QPainter &painter, const Ink &ink);
void whale(QPainter &painter, const Ink &ink);
void turtle(QPainter &painter, const Ink &ink);
void anchor(QPainter &painter, const Ink &ink);
void shell(QPainter &painter, const Ink &ink);
}

namespace Weather {
void sun(QPainter &painter, const Ink &ink);
void lightning(QPainter &painter, const Ink &ink);
void umbrella(QPainter &painter, const Ink &ink);
void thermometer(QPainter &painter, const Ink &ink);
void raindrop(QPainter &painter, const Ink &ink);
void snowflake(QPainter &painter, const Ink &ink);
void kite(QPainter &painter, const Ink &ink);
void moon(QPainter &painter, const Ink &ink);
void cloud(QPainter &painter, const Ink &ink);
}

namespace Garden {
// The ink colours the petals; the middle is a fixed yellow.
void flower(QPainter &painter, const Ink &ink);
// Only the shell takes the ink; head, spots and antennae stay near-black.
void ladybird(QPainter &painter, const Ink &ink);
void leaf(QPainter &painter, const Ink &ink);
void bee(QPainter &painter, const Ink &ink);
// The shell takes the ink itself, the body a paler one made from it.
void snail(QPainter &painter, const Ink &ink);
void butterfly(QPainter &painter, const Ink &ink);
void bird(QPainter &painter, const Ink &ink);
void wateringCan(QPainter &painter, const Ink &ink);
void ant(QPainter &painter, const Ink &ink);
}
