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

struct CardsSetExtension {
    TCardSetExtras extras;
    QStringList dropped; // one French sentence per thing lost, naming `origin`
};

// Reads the extension of a device whose header and trailer were found, and
// whose pictures lie at `pictures`. Raises nothing: whatever the extension
// holds, what it could not give is said in `dropped`.
CardsSetExtension readCardsSetExtension(QIODevice &device, const std::vector<ByteRange> &pictures,
                                        const QString &origin);
