/*
 * Builds card-set files in memory and patches chosen bytes of finished ones. A file grows front to
 * back: header magic, streams, then a trailer of magic, name field and entries. Lookups and edits
 * count back from the end, so they hold whatever lies before a full-size trailer. Extension
 * records and their footer are built apart and slipped in just before that trailer.
 */
#include "cardsetbytes.h"

#include <QBuffer>
#include <QtEndian>
#include <zlib.h>

#include <numeric>

namespace crafted {

QByteArray magic()
{
    return QByteArray(CardsSetMagic.data(), CardsSetMagic.size());
}

QByteArray nameField(const QByteArray &cp1252Name, int lengthByte)
{
    QByteArray field(CARDS_SET_NAME_FIELD_SIZE, '\0');
    field[0] = char(lengthByte);
    // A name longer than 31 bytes makes the field grow here; the cut below brings it back to its
    // fixed size.
    field.replace(1, cp1252Name.size(), cp1252Name);
    return field.left(CARDS_SET_NAME_FIELD_SIZE);
}

QByteArray assembleSet(const QList<QByteArray> &streams, const QByteArray &cp1252Name,
                       const QList<int> &storeOrder)
{
    QList<int> order = storeOrder;
    if (order.isEmpty()) {
        order.resize(streams.size());
        std::iota(order.begin(), order.end(), 0);
    }
    QByteArray file = magic();
    // One entry per stream: with fewer than CARD_IMAGE_COUNT streams the trailer is short and
    // entryPos misses it.
    QByteArray entries(streams.size() * CARDS_SET_ENTRY_SIZE, '\0');
    for (int e : order) {
        char *entry = entries.data() + e * CARDS_SET_ENTRY_SIZE;
        entry[0] = char(e);
        qToLittleEndian(quint32(streams[e].size()), entry + 4);
        // The offset is the file's size before the stream is appended. After an 8-byte magic,
        // streams of 100 and 50 bytes stored as {1, 0} give entry 1 offset 8 and entry 0 offset
        // 58.
        qToLittleEndian(quint32(file.size()), entry + 8);
        file += streams[e];
    }
    return file + magic() + nameField(cp1252Name) + entries;
}

QByteArray bareSet(const QByteArray &between, const QByteArray &cp1252Name)
{
    return magic() + between + magic() + nameField(cp1252Name)
        + QByteArray(CARD_IMAGE_COUNT * CARDS_SET_ENTRY_SIZE, '\0');
}

qsizetype entryPos(const QByteArray &file, int e)
{
    // With a 160-byte trailer, 8-byte magic, 32-byte name field and 12-byte entries, entry 2
    // starts 96 bytes before the end.
    return file.size() - CARDS_SET_TRAILER_SIZE + CARDS_SET_HEADER_SIZE + CARDS_SET_NAME_FIELD_SIZE
        + e * CARDS_SET_ENTRY_SIZE;
}

quint32 entryField(const QByteArray &file, int e, int at)
{
    return qFromLittleEndian<quint32>(file.constData() + entryPos(file, e) + at);
}

QByteArray withEntry(QByteArray file, int e, int index, quint32 size, quint32 offset)
{
    const qsizetype at = entryPos(file, e);
    file[at] = char(index);
    qToLittleEndian(size, file.data() + at + 4);
    qToLittleEndian(offset, file.data() + at + 8);
    return file;
}

QByteArray withIndex(const QByteArray &file, int e, int index)
{
    return withEntry(file, e, index, entryField(file, e, 4), entryField(file, e, 8));
}

QByteArray writtenByLibrary(const TCardImages &images, const QString &name, const QString &source)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeCardsSet(buffer, images, name, source);
    return buffer.data();
}

QByteArray writtenByLibrary(const TCardImages &images, const QString &name, const TCardSetExtras &extras,
                            const QString &source)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeCardsSet(buffer, images, name, extras, source);
    return buffer.data();
}

quint32 crc(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                         uInt(bytes.size())));
}

QByteArray record(const QByteArray &type, int slot, int side, const QByteArray &data)
{
    // The type must fill its four bytes, or every later field shifts. Five bytes of data make a
    // 21-byte record: 12 of header, 5 of data, 4 of CRC.
    QByteArray bytes = type.left(4);
    bytes += char(slot);
    bytes += char(side);
    bytes += QByteArray(2, '\0');
    char length[4];
    qToLittleEndian(quint32(data.size()), length);
    bytes.append(length, 4);
    bytes += data;
    char sum[4];
    qToLittleEndian(crc(bytes), sum);
    return bytes.append(sum, 4);
}

QByteArray footer(int count, quint32 length, int major, int minor)
{
    QByteArray bytes(CARDS_SET_EXTENSION_MAGIC.data(), CARDS_SET_EXTENSION_MAGIC.size());
    bytes += char(major);
    bytes += char(minor);
    char fields[6];
    // The count is stored in 16 bits, so 65536 would be written as 0.
    qToLittleEndian(quint16(count), fields);
    qToLittleEndian(length, fields + 2);
    bytes.append(fields, 6);
    char sum[4];
    qToLittleEndian(crc(bytes), sum);
    return bytes.append(sum, 4);
}

QByteArray withBeforeTrailer(const QByteArray &classicFile, const QByteArray &between)
{
    QByteArray file = classicFile;
    return file.insert(file.size() - CARDS_SET_TRAILER_SIZE, between);
}

QByteArray withRecords(const QByteArray &classicFile, const QList<QByteArray> &records)
{
    const QByteArray body = records.join();
    return withBeforeTrailer(classicFile, body + footer(int(records.size()), quint32(body.size())));
}

qsizetype footerPos(const QByteArray &file)
{
    return file.size() - CARDS_SET_TRAILER_SIZE - CARDS_SET_FOOTER_SIZE;
}

qsizetype recordsPos(const QByteArray &file)
{
    // Byte 12 of the footer holds the length, after magic, version and count. Records of 21 and 16
    // bytes start 37 bytes before it.
    return footerPos(file) - qFromLittleEndian<quint32>(file.constData() + footerPos(file) + 12);
}

} // namespace crafted
