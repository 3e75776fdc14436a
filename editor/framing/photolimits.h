#pragma once

#include <QtGlobal>

// What reading a photo may cost is bounded whatever its bytes claim, so that
// no file makes the framing hold much more than a photo's own pixels at the
// scale it is read: the limits below, checked on the file's size and its
// header before any pixel memory is reserved.

// A photo file larger than this is refused before it is read: a phone's
// largest photos stay far below, a device or a forged file cannot fill the
// memory.
inline constexpr qint64 maxPhotoFileSize = 64 * 1024 * 1024;
// Larger sides than this, announced by a header, are refused before any
// pixel memory is reserved.
inline constexpr int maxPhotoSide = 20000;
// Formats that cannot be read at a reduced scale (PNG, BMP, GIF) are
// decoded whole, and a lossless WebP is held whole by libwebp: at most this
// many pixels, 4 bytes each (16-bit samples are reduced to 8). It stays
// under Qt's own bound on what a reader may allocate
// (QImageReader::allocationLimit(), 128 MB unless changed), which the
// library leaves as it is: the bound is one for the whole program, and the
// library's readers may run on other threads.
inline constexpr qint64 maxFullDecodePixels = 30'000'000;
// A progressive JPEG (as on the web), or one whose first scan carries fewer
// colour components than the picture, makes libjpeg hold the coefficients
// of the whole picture, 3 to 6 bytes a pixel, whatever the scale it is read
// at, and go over them once a scan: at most this many pixels, and this many
// scans (a camera's progressive JPEG has about ten).
inline constexpr qint64 maxMultiScanJpegPixels = 16'000'000;
inline constexpr int maxJpegScans = 100;
// A colour profile (a JPEG's APP2 segments, a WebP's ICCP chunk, a PNG's
// iCCP once inflated) larger than this is left out and the photo read as
// sRGB: a real profile takes a few kilobytes, the largest printer's tables
// a megabyte or two, and Qt holds one several times over as it parses it.
inline constexpr qint64 maxColourProfileSize = 4 * 1024 * 1024;
// The longer side of the preview, at most; a JPEG's preview is read at the
// largest reduced scale that stays within it.
inline constexpr int previewSide = 1024;
