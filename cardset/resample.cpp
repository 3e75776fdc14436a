#include "resample.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Gamma: the filter averages the sRGB-encoded values, not linear light.
// That is what browsers, image viewers and Qt's own smooth scaling do, so a
// card looks like the photo shrunk in any of them, and a photo of fine
// black and white stripes gives the mid grey 127 that they show, not the
// lighter 188 of a linear average. Colour conversion to sRGB happens
// before, on decoded pixels, so every source is averaged in the one space.
//
// Lanczos-3 rather than an area average: at a reduction that is not a whole
// number a box leaves a beat of a few levels on fine regular detail (window
// blinds, fabric); the wider, smoother kernel keeps it below one level.

namespace {

constexpr int lobes = 3;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1;
    if (x >= lobes)
        return 0;
    const double px = std::numbers::pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// The taps of every output pixel along one axis, weights normalised.
struct Taps {
    std::vector<int> first;  // first source index of output i (clamped later)
    std::vector<int> count;  // taps of output i
    std::vector<float> weights; // count[i] weights per output, back to back
    std::vector<int> start;  // index into weights of output i
};

Taps tapsFor(int outputs, ResampleAxis axis)
{
    Taps taps;
    const double stretch = std::max(axis.scale, 1.0);
    const double support = lobes * stretch;
    for (int i = 0; i < outputs; ++i) {
        const double centre = axis.scale * (i + 0.5) + axis.offset;
        const int from = int(std::floor(centre - support));
        const int to = int(std::ceil(centre + support));
        taps.first.push_back(from);
        taps.start.push_back(int(taps.weights.size()));
        double sum = 0;
        const qsizetype base = qsizetype(taps.weights.size());
        for (int s = from; s <= to; ++s) {
            const double w = lanczos((s + 0.5 - centre) / stretch);
            taps.weights.push_back(float(w));
            sum += w;
        }
        for (qsizetype k = base; k < qsizetype(taps.weights.size()); ++k)
            taps.weights[size_t(k)] = float(taps.weights[size_t(k)] / sum);
        taps.count.push_back(to - from + 1);
    }
    return taps;
}

} // namespace

QImage resampleLanczos3(const QImage &source, QSize size, ResampleAxis x, ResampleAxis y)
{
    Q_ASSERT(source.format() == QImage::Format_RGB32 && !source.isNull());
    const int sw = source.width();
    const int sh = source.height();
    const Taps tx = tapsFor(size.width(), x);
    const Taps ty = tapsFor(size.height(), y);

    // Only the source rows some output row reads are filtered across, each
    // once, when the first output row that reads it comes: the windows only
    // move down, so a ring of the widest window's rows holds all that is
    // still to be read (a 6000 x 5000 photo reduced to 600 wide would hold
    // 36 MB of filtered rows at once; the ring holds a few dozen).
    const int ow = size.width();
    const auto clampedRow = [sh](int r) { return std::clamp(r, 0, sh - 1); };
    int ringRows = 1;
    for (int j = 0; j < size.height(); ++j) {
        const int lo = clampedRow(ty.first[size_t(j)]);
        const int hi = clampedRow(ty.first[size_t(j)] + ty.count[size_t(j)] - 1);
        ringRows = std::max(ringRows, hi - lo + 1);
    }
    std::vector<float> across(size_t(ringRows) * size_t(ow) * 3);
    int nextRow = clampedRow(ty.first.front()); // the next source row to filter

    // Each source row once as floats, four to a pixel and its edge pixels
    // repeated past both ends, so that every output reads its taps in one
    // run that the compiler turns into one vector sum a tap: a third of the
    // time of taking each tap's channels apart, with the same sums.
    int padLeft = 0;
    int padRight = 0;
    for (int i = 0; i < ow; ++i) {
        padLeft = std::max(padLeft, -tx.first[size_t(i)]);
        padRight = std::max(padRight, tx.first[size_t(i)] + tx.count[size_t(i)] - sw);
    }
    std::vector<float> row(size_t(padLeft + sw + padRight) * 4);
    const auto filterRow = [&](int r) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(r));
        for (int s = -padLeft; s < sw + padRight; ++s) {
            const QRgb p = line[std::clamp(s, 0, sw - 1)];
            float *to = row.data() + size_t(s + padLeft) * 4;
            to[0] = float(qRed(p));
            to[1] = float(qGreen(p));
            to[2] = float(qBlue(p));
            to[3] = 0;
        }
        float *out = across.data() + size_t(r % ringRows) * size_t(ow) * 3;
        for (int i = 0; i < ow; ++i) {
            const float *w = tx.weights.data() + tx.start[size_t(i)];
            const float *in = row.data() + size_t(tx.first[size_t(i)] + padLeft) * 4;
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0, n = tx.count[size_t(i)]; k < n; ++k) {
                for (int c = 0; c < 4; ++c)
                    sum[c] += w[k] * in[4 * k + c];
            }
            out[3 * i] = sum[0];
            out[3 * i + 1] = sum[1];
            out[3 * i + 2] = sum[2];
        }
    };

    QImage result(size, QImage::Format_RGB32);
    const auto channel = [](float v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    std::vector<float> sum(size_t(ow) * 3);
    for (int j = 0; j < size.height(); ++j) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float *w = ty.weights.data() + ty.start[size_t(j)];
        for (; nextRow <= clampedRow(ty.first[size_t(j)] + ty.count[size_t(j)] - 1); ++nextRow)
            filterRow(nextRow);
        for (int k = 0, n = ty.count[size_t(j)]; k < n; ++k) {
            const int r = clampedRow(ty.first[size_t(j)] + k);
            const float *in = across.data() + size_t(r % ringRows) * size_t(ow) * 3;
            for (int v = 0; v < ow * 3; ++v)
                sum[size_t(v)] += w[k] * in[v];
        }
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(j));
        for (int i = 0; i < ow; ++i)
            line[i] = qRgb(channel(sum[3 * size_t(i)]), channel(sum[3 * size_t(i) + 1]),
                           channel(sum[3 * size_t(i) + 2]));
    }
    return result;
}
