#include "subjectfinder.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The picture is read at this size on its longer side: fine enough to place
// a card within a few percent of the photo, small enough that a guess takes
// a few milliseconds.
constexpr int gridSide = 128;

// What each kind of attention adds to a cell's weight at its fullest.
constexpr double edgeWeight = 1.0;
constexpr double saturationWeight = 0.6;
constexpr double skinWeight = 1.0;

// A step of this many luminance levels between neighbouring cells is a full
// edge.
constexpr double fullEdge = 72;
// Chroma (the largest of R, G, B less the smallest) below the first is
// grey, and counts fully from the second on.
constexpr double greyChroma = 40;
constexpr double fullChroma = 160;

// A cell whose Laplacian is under this share of a full edge's is flat.
// Flat cells that touch the border, and the flat cells reached from them
// through neighbours whose channels differ by at most flatStep levels (a
// sky's slow gradient), are background.
constexpr double flatDetail = 0.12;
constexpr int flatStep = 10;

// Skin of every shade gathers in one box of YCbCr (Chai and Ngan), which
// grey, white and the saturated reds and oranges of most subjects leave;
// a cell fades out of it over skinMargin levels.
constexpr double cbLow = 77;
constexpr double cbHigh = 127;
constexpr double crLow = 133;
constexpr double crHigh = 173;
constexpr double skinLumaLow = 40;
constexpr double skinLumaHigh = 240;
constexpr double skinMargin = 10;
// Off-white with a warm cast sits in the box too: skin has some colour.
constexpr double skinChromaLow = 15;
// A cell of a face-like blob: skin, and not on an edge, where the colours
// of both sides mix.
constexpr double skinCell = 0.5;
constexpr double skinCellEdge = 0.5;

// A face-like blob: skin over at least this share of the picture, filling
// at least this much of its bounding box (an ellipse with eyes and a mouth
// fills about 0.7) and at most this much longer one way than the other.
constexpr double minFaceShare = 0.004;
constexpr double minFaceFill = 0.5;
constexpr double maxFaceElongation = 2.5;

// Centring the subject in the card may lose it this much of the weight at
// most.
constexpr double keptOnCentring = 0.95;
// The window leaves the centre only for this many times the centre's
// weight: most photos have their subject in the middle, and a centred
// photo must stay centred.
constexpr double leaveCentreGain = 1.2;
// The card may miss the subject when its window holds less than this share
// of the weight that differs from place to place, when a window elsewhere
// holds nearly as much, or when what it holds is mostly what every place
// holds alike.
constexpr double sureShare = 0.6;
constexpr double rivalShare = 0.75;
constexpr double ownShare = 0.25;
// While no cell weighs this much, nothing stands out: the centre is as good
// as any other place.
constexpr double noSubjectPeak = 0.05;

// One cell of the picture read small.
struct Cell {
    QRgb colour = 0;
    float edge = 0;   // 0..1
    float skin = 0;   // 0..1
    float weight = 0;
    bool flat = false;
    bool background = false;
};

struct Cells {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;

    Cell &at(int index) { return cells[size_t(index)]; }
    const Cell &at(int index) const { return cells[size_t(index)]; }
    int index(int x, int y) const { return y * width + x; }
};

double fadeOutside(double value, double low, double high, double margin)
{
    const double outside = std::max({low - value, value - high, 0.0});
    return std::max(0.0, 1 - outside / margin);
}

double chromaOf(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
}

double skinOf(QRgb c)
{
    const double r = qRed(c);
    const double g = qGreen(c);
    const double b = qBlue(c);
    const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
    const double cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
    const double cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
    return std::min({fadeOutside(cb, cbLow, cbHigh, skinMargin), fadeOutside(cr, crLow, crHigh, skinMargin),
                     fadeOutside(luma, skinLumaLow, skinLumaHigh, skinMargin),
                     std::clamp((chromaOf(c) - skinChromaLow) / skinMargin, 0.0, 1.0)});
}

// Edges are the luminance's slope (Sobel), in levels a cell; a cell is flat
// where its Laplacian is small, as on a smooth gradient such as a sky's.
// The picture's border is repeated.
Cells readCells(const QImage &picture)
{
    const int longer = std::max(picture.width(), picture.height());
    const double scale = std::min(1.0, double(gridSide) / longer);
    Cells read;
    const int w = std::max(1, int(std::lround(picture.width() * scale)));
    const int h = std::max(1, int(std::lround(picture.height() * scale)));
    read.width = w;
    read.height = h;
    const QImage small = picture.convertToFormat(QImage::Format_RGB32)
                             .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int stride = w + 2;
    std::vector<float> luma(size_t(stride) * size_t(h + 2));
    for (int y = -1; y <= h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(std::clamp(y, 0, h - 1)));
        for (int x = -1; x <= w; ++x)
            luma[size_t(y + 1) * size_t(stride) + size_t(x + 1)] = float(qGray(row[std::clamp(x, 0, w - 1)]));
    }
    read.cells.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        const float *above = &luma[size_t(y) * size_t(stride) + 1];
        const float *middle = above + stride;
        const float *below = middle + stride;
        for (int x = 0; x < w; ++x) {
            const double gx =
                above[x + 1] + 2 * middle[x + 1] + below[x + 1] - above[x - 1] - 2 * middle[x - 1] - below[x - 1];
            const double gy = below[x - 1] + 2 * below[x] + below[x + 1] - above[x - 1] - 2 * above[x] - above[x + 1];
            const double around = above[x - 1] + above[x] + above[x + 1] + middle[x - 1] + middle[x + 1]
                + below[x - 1] + below[x] + below[x + 1];
            Cell &cell = read.at(read.index(x, y));
            cell.colour = row[x];
            // A straight step of S levels gives a slope of S / 2 on either
            // side of it, and a Laplacian of 3 S.
            cell.edge = float(std::min(1.0, std::sqrt(gx * gx + gy * gy) / 8 / (fullEdge / 2)));
            cell.flat = std::abs(8 * middle[x] - around) / (3 * fullEdge) < flatDetail;
            cell.skin = float(skinOf(row[x]));
        }
    }
    return read;
}

bool sameRegion(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= flatStep && std::abs(qGreen(a) - qGreen(b)) <= flatStep
        && std::abs(qBlue(a) - qBlue(b)) <= flatStep;
}

// Calls `visit` with each of the four neighbours of cell `index` that lie
// in the picture.
template <typename Visit>
void forNeighbours(const Cells &cells, int index, Visit visit)
{
    const int x = index % cells.width;
    const int y = index / cells.width;
    if (x > 0)
        visit(index - 1);
    if (x + 1 < cells.width)
        visit(index + 1);
    if (y > 0)
        visit(index - cells.width);
    if (y + 1 < cells.height)
        visit(index + cells.width);
}

// Flood from the flat cells of the border through flat neighbours of
// nearly the same colour.
void findBackground(Cells &cells)
{
    const int w = cells.width;
    const int h = cells.height;
    std::vector<int> pending;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Cell &cell = cells.at(cells.index(x, y));
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && cell.flat) {
                cell.background = true;
                pending.push_back(cells.index(x, y));
            }
        }
    }
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const QRgb colour = cells.at(index).colour;
        forNeighbours(cells, index, [&](int next) {
            Cell &cell = cells.at(next);
            if (!cell.background && cell.flat && sameRegion(colour, cell.colour)) {
                cell.background = true;
                pending.push_back(next);
            }
        });
    }
}

void weigh(Cells &cells)
{
    std::vector<float> sorted;
    sorted.reserve(cells.cells.size());
    for (Cell &cell : cells.cells) {
        if (!cell.background) {
            const double saturation =
                std::clamp((chromaOf(cell.colour) - greyChroma) / (fullChroma - greyChroma), 0.0, 1.0);
            cell.weight = float(edgeWeight * cell.edge + saturationWeight * saturation + skinWeight * cell.skin);
        }
        sorted.push_back(cell.weight);
    }
    // Only what stands out from the photo's ordinary counts: a texture all
    // over (waves, grass, leaves) weighs the same wherever the card goes,
    // and would only hide the subject's lead.
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const float ordinary = *middle;
    // Squared, so that a strong spot (a boat's hull against the waves)
    // outweighs as much moderate texture around it.
    for (Cell &cell : cells.cells) {
        const float above = std::max(0.0f, cell.weight - ordinary);
        cell.weight = above * above;
    }
}

// Cells [left, right) x [top, bottom).
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The largest compact blob of skin, if any, that a window of `ww` x `wh`
// cells can hold.
std::optional<CellRect> findFace(const Cells &cells, int ww, int wh)
{
    const int w = cells.width;
    const auto isSkin = [&](int index) {
        const Cell &cell = cells.at(index);
        return !cell.background && cell.skin >= skinCell && cell.edge < skinCellEdge;
    };
    const double minArea = std::max(4.0, minFaceShare * w * cells.height);
    std::vector<char> seen(cells.cells.size(), 0);
    std::optional<CellRect> best;
    int bestArea = 0;
    std::vector<int> pending;
    for (int start = 0; start < int(seen.size()); ++start) {
        if (seen[size_t(start)] || !isSkin(start))
            continue;
        CellRect box{start % w, start / w, start % w + 1, start / w + 1};
        int area = 0;
        seen[size_t(start)] = 1;
        pending.push_back(start);
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            ++area;
            const int x = index % w;
            const int y = index / w;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
            forNeighbours(cells, index, [&](int next) {
                if (!seen[size_t(next)] && isSkin(next)) {
                    seen[size_t(next)] = 1;
                    pending.push_back(next);
                }
            });
        }
        const int bw = box.right - box.left;
        const int bh = box.bottom - box.top;
        const bool compact = area >= minArea && area >= minFaceFill * bw * bh
            && std::max(bw, bh) <= maxFaceElongation * std::min(bw, bh);
        if (compact && bw <= ww && bh <= wh && area > bestArea) {
            best = box;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

SubjectGuess findSubject(const QImage &picture, QSizeF window)
{
    SubjectGuess guess;
    guess.centre = QPointF(picture.width() / 2.0, picture.height() / 2.0);
    if (picture.isNull())
        return guess;
    Cells cells = readCells(picture);
    findBackground(cells);
    weigh(cells);

    const int w = cells.width;
    const int h = cells.height;
    const double cellWidth = double(picture.width()) / w;
    const double cellHeight = double(picture.height()) / h;
    const int ww = std::clamp(int(std::lround(window.width() / cellWidth)), 1, w);
    const int wh = std::clamp(int(std::lround(window.height() / cellHeight)), 1, h);

    // Sums over every rectangle from the origin, so that a window's weight
    // costs four look-ups.
    std::vector<double> sums(size_t(w + 1) * size_t(h + 1), 0.0);
    const auto sumAt = [&](int x, int y) -> double & { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        double row = 0;
        for (int x = 0; x < w; ++x) {
            row += cells.at(cells.index(x, y)).weight;
            sumAt(x + 1, y + 1) = sumAt(x + 1, y) + row;
        }
    }
    const double total = sumAt(w, h);
    const auto heavier = [](const Cell &a, const Cell &b) { return a.weight < b.weight; };
    if (std::max_element(cells.cells.begin(), cells.cells.end(), heavier)->weight < noSubjectPeak)
        return guess;
    const auto windowWeight = [&](int x, int y) {
        return sumAt(x + ww, y + wh) - sumAt(x, y + wh) - sumAt(x + ww, y) + sumAt(x, y);
    };

    // The centred window, between the cells it straddles.
    const double centreX = (w - ww) / 2.0;
    const double centreY = (h - wh) / 2.0;
    double centred = 0;
    for (const int x : {int(std::floor(centreX)), int(std::ceil(centreX))}) {
        for (const int y : {int(std::floor(centreY)), int(std::ceil(centreY))})
            centred += windowWeight(x, y) / 4;
    }

    int left = 0;
    int right = w - ww;
    int top = 0;
    int bottom = h - wh;
    bool centreAllowed = true;
    const std::optional<CellRect> face = findFace(cells, ww, wh);
    if (face) {
        left = std::max(left, face->right - ww);
        right = std::min(right, face->left);
        top = std::max(top, face->bottom - wh);
        bottom = std::min(bottom, face->top);
        centreAllowed = centreX >= left && centreX <= right && centreY >= top && centreY <= bottom;
    }

    // The heaviest window; of equals, the nearest to the centre, so that
    // the guess does not depend on the order of the search.
    double best = -1;
    int bestX = left;
    int bestY = top;
    double bestDistance = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double weight = windowWeight(x, y);
            const double distance = std::hypot(x - centreX, y - centreY);
            if (weight > best || (weight == best && distance < bestDistance)) {
                best = weight;
                bestX = x;
                bestY = y;
                bestDistance = distance;
            }
        }
    }

    // Many windows may hold a small subject whole: the card centres it as
    // far as the photo allows, on the middle of the weight the window holds.
    double massX = 0;
    double massY = 0;
    for (int y = bestY; y < bestY + wh; ++y) {
        for (int x = bestX; x < bestX + ww; ++x) {
            const double weight = cells.at(cells.index(x, y)).weight;
            massX += weight * (x + 0.5);
            massY += weight * (y + 0.5);
        }
    }
    if (best > 0) {
        const int onMassX = std::clamp(int(std::lround(massX / best - ww / 2.0)), left, right);
        const int onMassY = std::clamp(int(std::lround(massY / best - wh / 2.0)), top, bottom);
        if (windowWeight(onMassX, onMassY) >= keptOnCentring * best) {
            best = windowWeight(onMassX, onMassY);
            bestX = onMassX;
            bestY = onMassY;
        }
    }

    guess.face = face.has_value();
    guess.moved = !centreAllowed || centred * leaveCentreGain < best;
    const double chosenX = guess.moved ? bestX : centreX;
    const double chosenY = guess.moved ? bestY : centreY;
    const double chosen = guess.moved ? best : centred;
    if (guess.moved)
        guess.centre = QPointF((bestX + ww / 2.0) * cellWidth, (bestY + wh / 2.0) * cellHeight);

    // The heaviest window apart from the chosen one: a rival nearly as
    // heavy means two subjects, or no clear one.
    double rival = 0;
    for (int y = 0; y <= h - wh; ++y) {
        for (int x = 0; x <= w - ww; ++x) {
            if (std::abs(x - chosenX) >= ww || std::abs(y - chosenY) >= wh)
                rival = std::max(rival, windowWeight(x, y));
        }
    }
    // What every column (or row) holds, along the way the window moves (a
    // horizon across a panorama, a texture all over), says nothing of where
    // the subject is: the share leaves it out.
    double uniform = 0;
    if (ww < w) {
        double lightest = total;
        for (int x = 0; x < w; ++x)
            lightest = std::min(lightest, sumAt(x + 1, h) - sumAt(x, h));
        uniform = lightest * w;
    }
    if (wh < h) {
        double lightest = total;
        for (int y = 0; y < h; ++y)
            lightest = std::min(lightest, sumAt(w, y + 1) - sumAt(w, y));
        uniform = std::max(uniform, lightest * h);
    }
    const double own = std::max(0.0, chosen - uniform * (double(ww) / w) * (double(wh) / h));
    guess.share = own > 0 ? std::min(1.0, own / std::max(total - uniform, own)) : 0;
    guess.sure = own >= ownShare * chosen && guess.share >= sureShare && rival < rivalShare * chosen;
    return guess;
}

SubjectFrame frameOnSubject(const QImage &preview, QSize photoSize)
{
    FrameGeometry geometry(photoSize);
    if (preview.isNull())
        return {geometry, {}};
    const QRectF frame = geometry.frame();
    const double toPreviewX = double(preview.width()) / photoSize.width();
    const double toPreviewY = double(preview.height()) / photoSize.height();
    const SubjectGuess guess =
        findSubject(preview, QSizeF(frame.width() * toPreviewX, frame.height() * toPreviewY));
    // A guess that stayed in the middle keeps the frame exactly centred.
    if (guess.moved)
        geometry.moveCentreTo(QPointF(guess.centre.x() / toPreviewX, guess.centre.y() / toPreviewY));
    return {geometry, guess};
}
