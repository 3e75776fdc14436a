#pragma once

// The set file's extension (layout in cardsetlayout.h), for zdkapi.cpp.

#include "cardsetextras.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

// The records and the footer that go between the pictures and the trailer;
// nothing for extras that are empty. Refuses (ERangeError naming `origin`)
// a second face in slot 0 or larger than maxCardsSetEntrySize, a word that
// isValidCardWord refuses, a second face's word without that face.
QByteArray encodeCardsSetExtension(const TCardSetExtras &extras, const QString &origin);

// Bytes [begin, end) of the file.
struct ByteRange {
    quint64 begin = 0;
    quint64 end = 0;
};

// Reads the extension of a device whose header and trailer were found, and
// whose pictures lie at `pictures`, into `extras`, which it replaces whole.
// Each second face replaces the old one as soon as it is decoded, so that
// the old set's faces and the new ones are never all held at once: the
// caller has nothing left that can fail. Raises nothing: whatever the
// extension holds, what it could not give is said in the sentences it
// returns, one per loss, naming `origin`.
QStringList readCardsSetExtension(QIODevice &device, const std::vector<ByteRange> &pictures, TCardSetExtras &extras,
                                  const QString &origin);
