#pragma once

#include "cardsetconstants.h"
#include "cardsetextras.h"
#include "cardsetlayout.h"
#include "cardsetlimits.h"
#include "cardslots.h"
#include "errors.h"
#include "pngimage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <cstdint>

class QIODevice;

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

// The same two with the extension: the saver writes `extras` between the
// pictures and the trailer (nothing when they are empty: a classic set),
// and refuses (ERangeError, before touching the disk) a word that
// isValidCardWord refuses, a second face's word without that face, a second
// face in slot 0 or larger than maxCardsSetEntrySize. The loader reads the
// classic set as the one above does; on success `extras` is replaced whole
// (empty for a classic set) and `dropped` holds one French sentence per
// thing the extension lost (empty when all was read). A damaged extension
// never costs the classic set. On false or an error, both are untouched.
bool SaveCardsSet(const QString &fileName, const TCardImages &Images, const QString &name,
                  const TCardSetExtras &extras);
bool LoadCardsSet(const QString &fileName, TCardImages &Images, QString &name, TCardSetExtras &extras,
                  QStringList &dropped);

// Reads only the name from the trailer. False, name untouched, when no such
// file exists or it is not a card-set file. Throws EFOpenError, EReadError.
bool ReadCardsSetName(const QString &fileName, QString &name);

// The same two for a name exactly as the file system holds it (the bytes a
// folder listing gave, which need not be UTF-8); `shownName` names the file
// in error messages.
bool LoadCardsSet(const QByteArray &nativePath, const QString &shownName, TCardImages &Images,
                  QString &name);
bool ReadCardsSetName(const QByteArray &nativePath, const QString &shownName, QString &name);
bool LoadCardsSet(const QByteArray &nativePath, const QString &shownName, TCardImages &Images,
                  QString &name, TCardSetExtras &extras, QStringList &dropped);

// The same work over an open device, so tests can use a QBuffer. `origin`
// names the file in error messages. A sequential device holds no card set:
// the readers return false for it. The ones without extras write a classic
// set and read only the classic set, whatever the file holds beside it.
void writeCardsSet(QIODevice &device, const TCardImages &Images, const QString &name,
                   const QString &origin);
bool readCardsSet(QIODevice &device, TCardImages &Images, QString &name, const QString &origin);
void writeCardsSet(QIODevice &device, const TCardImages &Images, const QString &name,
                   const TCardSetExtras &extras, const QString &origin);
bool readCardsSet(QIODevice &device, TCardImages &Images, QString &name, TCardSetExtras &extras,
                  QStringList &dropped, const QString &origin);
bool readCardsSetName(QIODevice &device, QString &name, const QString &origin);
