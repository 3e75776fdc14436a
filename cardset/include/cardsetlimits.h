#pragma once

#include <QtGlobal>

// What a picture or a set may cost, whatever its bytes claim, so that no
// file makes the library hold much more than its own pixels or work much
// longer than decoding them takes. The import, the set readers and the
// editor's preview share them; nothing else bounds what decoding costs.

// Pictures larger than this on a side are refused before any pixel memory is
// reserved: a forged header must not make a 200-byte file cost gigabytes.
// Card pictures are 100 x 160. A blank picture compresses a thousandfold, and
// a set's ten entries may all name one stream, so the bound is what ten
// decoded pictures (nineteen with the second faces) may cost: 16 MB each
// here, where 10000 a side let a 30 KB set hold over a gigabyte of pixels. The costliest such picture (16 bits a
// sample, interlaced, every row Paeth-filtered) decodes in under 100 ms.
inline constexpr int maxPictureSide = 2048;

// A picture file larger than this is refused before it is read. A 100 x 160
// card takes 64 000 bytes as raw pixels, so even an uncompressed BMP with a
// colour profile stays far below; a link to a device, or a huge file named
// ".png", can no longer fill the memory.
inline constexpr qint64 maxPictureFileSize = 16 * 1024 * 1024;

// The largest PNG stream a picture may hold, read from a set, imported or
// written. A 100 x 160 card takes 64 000 bytes as raw RGBA, so a real card's
// PNG stays far below even stored without compression; the bound keeps what
// a forged set can make the readers hold to nineteen of these (ten pictures
// and nine second faces), whatever the file's size.
inline constexpr quint32 maxCardsSetEntrySize = 1024 * 1024;

// Ancillary PNG chunks (texts, colour profiles, EXIF, anything unknown) are
// never decoded: the pixels need none of them but tRNS. A stream may carry
// only this many bytes of them in all, so that compressed texts cannot hide
// a bomb; they are dropped when the picture is written into a set.
inline constexpr qint64 maxPngAncillaryBytes = 256 * 1024;

// Compressed image data after a PNG's last row is never inflated, and a
// stream that holds more than this much of it is refused. An encoder leaves
// a few bytes there, the end of the compressed stream; a kilobyte of zeros
// compressed there stands for a megabyte, so a stream that fits in a set's
// entry could hold a gigabyte after its picture.
inline constexpr qint64 maxPngDataPastRows = 16 * 1024;

// The largest stream a sharper version (sharppicture.h) may hold. A picture
// of 600 x 960 takes 2 304 000 bytes as raw RGBA, so even a PNG of noise
// that compresses nothing stays below; a photo's JPEG takes a tenth of it.
// Nineteen of these and nine second faces fit in maxCardsSetExtensionSize.
inline constexpr quint32 maxSharpPictureSize = 2560 * 1024;

// A set's extension (second faces, words and sharper versions,
// cardsetextras.h) holds at most this many records. Version 1.1 writes at
// most 9 faces, 19 words and 19 sharper versions; the rest is room for the
// types of later versions. The bound keeps a forged footer from making a
// reader walk millions of empty records.
inline constexpr int maxCardsSetRecords = 256;

// How far back a footer may reach. It spares no memory: records are read
// at once only up to what nine faces and nineteen words take (about 9 MB),
// a larger extension record by record, each known type under its own bound
// and unknown ones unread. It holds nine faces of maxCardsSetEntrySize and
// nineteen sharper versions of maxSharpPictureSize, with room left.
inline constexpr quint32 maxCardsSetExtensionSize = 64 * 1024 * 1024;

// A JPEG may carry at most this many application segments and comments
// (APP0 to APP15, COM), holding at most this much data in all. libjpeg
// keeps those that Qt's reader asks for in a list that it walks to its end
// for each new one: 100 000 empty comments in 400 KB took 20 s to read. A camera writes a
// dozen; a phone's depth map in extended XMP a hundred or two, a few
// megabytes.
inline constexpr int maxJpegMetadataSegments = 1000;
inline constexpr qint64 maxJpegMetadataBytes = 16 * 1024 * 1024;
