#pragma once

#include "framegeometry.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

// Where a photo's subject lies, guessed as a good thumbnailer guesses it, so
// that the first frame holds it. Each part of the photo gets a weight for
// what draws the eye: edges, saturated colour and skin tones; a flat region
// that touches the photo's border (a sky, a wall, a screenshot's white or
// its coloured bar) weighs nothing, being background. The frame goes where
// the window of its size holds the most weight, and a compact skin-coloured
// blob (most likely a face; Qt has no face detector) is kept whole when it
// fits. A photo with no clear subject stays centred.
//
// Pure and deterministic: the same picture gives the same guess. It reads a
// small copy of the picture, so it costs a few milliseconds whatever the
// photo's size.

struct SubjectGuess {
    // The centre of the window chosen, in the picture's pixels.
    QPointF centre;
    // The share of the picture's weight that the window holds, 0 to 1,
    // leaving out what every window holds alike (a horizon, a texture).
    double share = 1;
    // Whether the window left the centre for the subject.
    bool moved = false;
    // Whether a face-like blob was found and the window holds it whole.
    bool face = false;
    // False when the card may well miss the subject: the window holds too
    // little of the weight (a subject larger than the card, or several), or
    // it left the centre for hardly more weight than the centre held.
    bool sure = true;
};

// `picture`: the photo as it is seen, at any size (the preview); `window`:
// the card-shaped frame's size in the picture's pixels, at most the
// picture's own on each side.
SubjectGuess findSubject(const QImage &picture, QSizeF window);

// The first frame of a photo of `photoSize` (full resolution, orientation
// applied): filling the card, on the subject findSubject() sees in
// `preview`, the same photo at a smaller size.
struct SubjectFrame {
    FrameGeometry geometry;
    SubjectGuess guess;
};
SubjectFrame frameOnSubject(const QImage &preview, QSize photoSize);
