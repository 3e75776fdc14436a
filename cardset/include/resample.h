#pragma once

// The one reduction of pictures: the framing's cards, and the 100 x 160
// picture made from a sharper version (sharppicture.h).

#include <QImage>
#include <QSize>

// One axis of a reduction: output pixel i, centred at i + 0.5, takes its
// colour around source position scale * (i + 0.5) + offset.
struct ResampleAxis {
    double scale = 1; // source pixels per output pixel, > 0
    double offset = 0;
};

// `source` (RGB32, at least 1 x 1) reduced to `size` with a Lanczos-3
// filter stretched to the reduction, so that detail finer than an output
// pixel averages out instead of folding back as moiré. Source pixels past
// its edges repeat the edge. The filter works on the sRGB values as stored
// (see resample.cpp for why).
QImage resampleLanczos3(const QImage &source, QSize size, ResampleAxis x, ResampleAxis y);
