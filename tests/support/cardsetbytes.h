#pragma once

// Card-set files laid out byte by byte, so that a crafted file does not
// depend on the writer under test, and the few reads and edits a test makes
// on a file's trailer. The library's own writer is here too, for the tests
// that start from what it writes.

#include "zdkapi.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace crafted {

QByteArray magic();

// The 32-byte name field: a length byte, then the characters; `lengthByte`
// may lie about them.
QByteArray nameField(const QByteArray &cp1252Name, int lengthByte);
inline QByteArray nameField(const QByteArray &cp1252Name)
{
    return nameField(cp1252Name, int(cp1252Name.size()));
}

// The streams after the header in `storeOrder` (all of them in order when
// empty), then the trailer: entry e locates stream e and names slot e. An
// entry whose stream is not stored stays all zeros.
QByteArray assembleSet(const QList<QByteArray> &streams, const QByteArray &cp1252Name,
                       const QList<int> &storeOrder = {});

// The header, `between` where the pictures would be, then a trailer whose
// entries are all zeros.
QByteArray bareSet(const QByteArray &between, const QByteArray &cp1252Name);

// Where entry e starts: the entries close the trailer, after its magic and
// the name field.
qsizetype entryPos(const QByteArray &file, int e);
// The little-endian field at byte `at` (4: size, 8: offset) of entry e.
quint32 entryField(const QByteArray &file, int e, int at);
QByteArray withEntry(QByteArray file, int e, int index, quint32 size, quint32 offset);
QByteArray withIndex(const QByteArray &file, int e, int index);

// The file the library writes for these pictures; `source` is the name its
// errors would give the file.
QByteArray writtenByLibrary(const TCardImages &images, const QString &name, const QString &source);
QByteArray writtenByLibrary(const TCardImages &images, const QString &name, const TCardSetExtras &extras,
                            const QString &source);

// The extension, byte by byte. A record with its CRC over its header and
// data; `type` is four bytes.
QByteArray record(const QByteArray &type, int slot, int side, const QByteArray &data);
// The footer for `count` records spanning `length` bytes, with its CRC.
QByteArray footer(int count, quint32 length, int major = CARDS_SET_EXTENSION_MAJOR,
                  int minor = CARDS_SET_EXTENSION_MINOR);
// `classicFile` with `between` put just before its trailer; the entries
// still point where they did.
QByteArray withBeforeTrailer(const QByteArray &classicFile, const QByteArray &between);
// The records and a footer that counts them, before the trailer.
QByteArray withRecords(const QByteArray &classicFile, const QList<QByteArray> &records);

// Where the footer starts, and where the records start as the footer says.
qsizetype footerPos(const QByteArray &file);
qsizetype recordsPos(const QByteArray &file);
// The CRC-32 that the extension uses, zlib's.
quint32 crc(const QByteArray &bytes);

} // namespace crafted
