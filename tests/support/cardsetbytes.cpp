#include "cardsetbytes.h"

#include <QBuffer>
#include <QtEndian>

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
    QByteArray entries(streams.size() * CARDS_SET_ENTRY_SIZE, '\0');
    for (int e : order) {
        char *entry = entries.data() + e * CARDS_SET_ENTRY_SIZE;
        entry[0] = char(e);
        qToLittleEndian(quint32(streams[e].size()), entry + 4);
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

} // namespace crafted
