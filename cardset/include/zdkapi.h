#pragma once

#include "cardsetconstants.h"
#include "cardsetlimits.h"
#include "errors.h"
#include "pngimage.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

class QIODevice;

// Constants of the file's layout are in capitals, but for CardsSetMagic,
// the name the format has always given its magic; any other is camelCase.

// The ten pictures of a card set. Slot 0 is the card back; slot v (1 to 9)
// is the face of the two cards of value v.
inline constexpr int CARD_IMAGE_COUNT = 10;
using TCardImages = std::array<TPNGObject, CARD_IMAGE_COUNT>;

// A name holds at most this many characters in a file.
inline constexpr int CARDS_SET_NAME_MAX = 31;

// The card-set file (".zdk"), N bytes long, all integers little-endian:
//
//   0        8            CardsSetMagic: 'Z' 'D' 'K' 00 00 00 00 00
//   8        S0+...+S9    the PNG data streams of the pictures, back to back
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

// Entries to and from their 12 bytes on disk (`bytes` holds at least 12).
TCardsSetEntry decodeCardsSetEntry(const char *bytes);
QByteArray encodeCardsSetEntry(const TCardsSetEntry &entry);

// The caption the editor gives a slot: "Dos", "Carte 1" .. "Carte 9".
QString cardSlotCaption(int slot);

// Puts a fresh empty picture in every slot.
void CreateCardImages(TCardImages &Images);
// Releases every slot's picture, slot 0 first; the slots are empty afterwards.
void FreeCardImages(TCardImages &Images);

// Writes the set as writeFileAtomically does (atomicfile.h). Refuses
// (ERangeError) a set in which a slot holds no picture or a picture larger
// than maxCardsSetEntrySize, before touching the disk. Names longer than 31
// characters are cut to 31. Returns true whenever it returns.
// Throws EFCreateError, EWriteError, ERangeError.
bool SaveCardsSet(const QString &fileName, const TCardImages &Images, const QString &name);

// Reads a set. False, with Images and name untouched, when no such file
// exists or it is not a card-set file: a folder, FIFO, device or socket is
// none, and is never read (inputfile.h). Otherwise the name is delivered
// first, then every picture is decoded, each (Offset, Size) range once,
// entries naming the same range sharing one picture; only when all
// succeeded are they applied to Images in file order. On any error Images
// is unchanged. Throws EFOpenError, EReadError (also for an entry beyond
// the end or when memory runs out), ERangeError (an Index above 9, a Size
// above maxCardsSetEntrySize), EDecodeError.
bool LoadCardsSet(const QString &fileName, TCardImages &Images, QString &name);

// Reads only the name from the trailer. False, name untouched, when no such
// file exists or it is not a card-set file. Throws EFOpenError, EReadError.
bool ReadCardsSetName(const QString &fileName, QString &name);

// The same two for a name exactly as the file system holds it (the bytes a
// folder listing gave, which need not be UTF-8); `shownName` names the file
// in error messages.
bool LoadCardsSet(const QByteArray &nativePath, const QString &shownName, TCardImages &Images,
                  QString &name);
bool ReadCardsSetName(const QByteArray &nativePath, const QString &shownName, QString &name);

// The same work over an open device, so tests can use a QBuffer. `origin`
// names the file in error messages. A sequential device holds no card set:
// the readers return false for it.
void writeCardsSet(QIODevice &device, const TCardImages &Images, const QString &name,
                   const QString &origin);
bool readCardsSet(QIODevice &device, TCardImages &Images, QString &name, const QString &origin);
bool readCardsSetName(QIODevice &device, QString &name, const QString &origin);
