#pragma once

#include "cardsetextras.h"
#include "cardslots.h"

#include <QtGlobal>
#include <array>

// The card-set file byte by byte, as docs/format.md describes it with a
// worked example that a test checks.

// Constants of the file's layout are in capitals, but for CardsSetMagic,
// the name the format has always given its magic; any other is camelCase.

// A name holds at most this many characters in a file.
inline constexpr int CARDS_SET_NAME_MAX = 31;

// The card-set file (".zdk"), N bytes long, all integers little-endian:
//
//   0        8            CardsSetMagic: 'Z' 'D' 'K' 00 00 00 00 00
//   8        S0+...+S9    the PNG data streams of the pictures, back to back
//   ...                   the extension, if any (below)
//   N-160    8            CardsSetMagic again: the trailer starts here
//   N-152    32           name field: byte 0 the length L (0 to 31),
//                         bytes 1..L the name in Windows-1252, then zeros
//   N-120    120          ten TCardsSetEntry, entry e at N-120 + 12*e
//
// One TCardsSetEntry (12 bytes):
//   +0  1  Index   the slot 0..9 that this picture goes to
//   +1  3  filler  zero when written, ignored when read
//   +4  4  Size    length of the PNG data in bytes
//   +8  4  Offset  absolute file position of the PNG data
//
// Readers find the trailer from the end alone and trust each entry's Offset
// and Size only after checking them against N, so the pictures may lie
// anywhere and in any order; the writer puts entry e at slot e, in order.
// A file too short for both header and trailer (CARDS_SET_MIN_SIZE) holds
// no set, whatever its first bytes. All eight bytes of a magic must match.
inline constexpr std::array<char, 8> CardsSetMagic = {'Z', 'D', 'K', 0, 0, 0, 0, 0};
inline constexpr int CARDS_SET_HEADER_SIZE = 8;
inline constexpr int CARDS_SET_NAME_FIELD_SIZE = 32;
inline constexpr int CARDS_SET_ENTRY_SIZE = 12;
inline constexpr int CARDS_SET_TRAILER_SIZE = 160;
inline constexpr int CARDS_SET_MIN_SIZE = CARDS_SET_HEADER_SIZE + CARDS_SET_TRAILER_SIZE;

struct TCardsSetEntry {
    quint8 Index = 0;
    quint8 filler[3] = {0, 0, 0};
    quint32 Size = 0;
    quint32 Offset = 0;
};
static_assert(sizeof(TCardsSetEntry) == CARDS_SET_ENTRY_SIZE);
static_assert(CardsSetMagic.size() == CARDS_SET_HEADER_SIZE);
static_assert(CARDS_SET_TRAILER_SIZE
              == CARDS_SET_HEADER_SIZE + CARDS_SET_NAME_FIELD_SIZE
                  + CARD_IMAGE_COUNT * CARDS_SET_ENTRY_SIZE);

// The extension lies between the pictures and the trailer, where no reader
// of the classic layout looks: those find the trailer from the end and take
// each entry where it stands. With it the file reads
//
//   0              8     CardsSetMagic
//   8              ...   the ten PNG streams
//   N-180-B        B     the records, back to back
//   N-180          20    the extension's footer
//   N-160          160   the trailer, as ever
//
// The footer (CARDS_SET_FOOTER_SIZE bytes):
//   +0   8  CARDS_SET_EXTENSION_MAGIC 'Z' 'D' 'K' 'X' 0D 0A 1A 0A. It can be
//           no PNG's end, which a classic set has there ("IEND" and its CRC);
//           CR LF SUB LF catch a transfer in text mode, as in PNG's signature.
//   +8   1  major version, 1. A reader ignores an extension whose major it
//           does not know.
//   +9   1  minor version: 1 when the records hold a HIGH, the type that
//           1.1 added; 0 otherwise, so that a set without one is written as
//           1.0 wrote it. A later minor only adds record types, which a
//           reader skips when it does not know them.
//   +10  2  R, the number of records
//   +12  4  B, the length of the records
//   +16  4  CRC-32 (zlib's) of footer bytes 0..15
//
// One record (CARDS_SET_RECORD_HEADER_SIZE + D + CARDS_SET_RECORD_CRC_SIZE):
//   +0     4  type, four ASCII letters
//   +4     1  slot, 0..9
//   +5     1  side, 0 the first picture, 1 the second face
//   +6     2  reserved, zero when written, ignored when read
//   +8     4  D, the data's length
//   +12    D  data
//   +12+D  4  CRC-32 of the record's bytes 0..12+D-1
//
// Types of version 1.0:
//   FACE  slot 1..9, side 1: the second face of that value, one PNG stream
//         under the rules of a classic entry.
//   WORD  slot 0..9, side 0, or slot 1..9, side 1 with that slot's FACE: the
//         word in UTF-8, valid for isValidCardWord.
// Added by version 1.1:
//   HIGH  the places of WORD: a sharper version of that picture
//         (sharppicture.h), CARDS_SET_HIGH_HEADER_SIZE bytes then the stream:
//           +0  1  format, 1 PNG, 2 JPEG (SharpFormat)
//           +1  1  reserved, zero when written, ignored when read
//           +2  2  width, 101..600
//           +4  2  height, width * 8 / 5
//           +6     the PNG or JPEG stream, at most maxSharpPictureSize
//         The stream's own header must announce the same size; its pixels
//         are decoded only where a program draws them.
//
// The writer puts the FACE records in slot order, then the WORD records by
// slot and side, then the HIGH records likewise, so that an unchanged set
// is written again byte for byte;
// a set with no extras gets no extension at all. The footer counts only
// when its magic, CRC and major match, its records start after the header,
// and neither records nor footer overlap a picture; anything else in the
// extension is judged record by record, and never costs the classic set.
inline constexpr std::array<char, 8> CARDS_SET_EXTENSION_MAGIC = {'Z', 'D', 'K', 'X', '\x0D', '\x0A', '\x1A', '\x0A'};
inline constexpr quint8 CARDS_SET_EXTENSION_MAJOR = 1;
inline constexpr quint8 CARDS_SET_HIGH_MINOR = 1;
inline constexpr quint8 CARDS_SET_EXTENSION_MINOR = CARDS_SET_HIGH_MINOR; // the latest, which our readers know
inline constexpr int CARDS_SET_FOOTER_SIZE = 20;
inline constexpr int CARDS_SET_RECORD_HEADER_SIZE = 12;
inline constexpr int CARDS_SET_RECORD_CRC_SIZE = 4;
inline constexpr std::array<char, 4> CARDS_SET_FACE_RECORD = {'F', 'A', 'C', 'E'};
inline constexpr std::array<char, 4> CARDS_SET_WORD_RECORD = {'W', 'O', 'R', 'D'};
inline constexpr std::array<char, 4> CARDS_SET_HIGH_RECORD = {'H', 'I', 'G', 'H'};
inline constexpr int CARDS_SET_HIGH_HEADER_SIZE = 6;
// UTF-8 takes at most four bytes a code point.
inline constexpr int CARD_WORD_MAX_BYTES = 4 * CARD_WORD_MAX;
