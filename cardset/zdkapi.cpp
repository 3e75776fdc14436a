#include "zdkapi.h"

#include "atomicfile.h"
#include "cardsetextension.h"
#include "cp1252.h"
#include "inputfile.h"
#include "pngdecoding.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr qint64 NAME_FIELD_POS = CARDS_SET_HEADER_SIZE; // within the trailer
constexpr qint64 ENTRIES_POS = NAME_FIELD_POS + CARDS_SET_NAME_FIELD_SIZE;
constexpr quint64 MAX_FILE_FIELD = std::numeric_limits<quint32>::max();

void seekTo(QIODevice &device, qint64 pos, const QString &origin, const QString &what)
{
    // A file opened unbuffered turns every seek into a system call; the
    // name reader runs over every set in the folder, so skip the idle ones.
    if (device.pos() != pos && !device.seek(pos))
        failRead(origin, QStringLiteral("%1 est hors du fichier").arg(what));
}

// Small fixed-size reads land in the caller's buffer, with no allocation.
void readInto(QIODevice &device, qint64 pos, char *out, qint64 length, const QString &origin,
              const QString &what)
{
    seekTo(device, pos, origin, what);
    if (device.read(out, length) != length)
        failRead(origin, QStringLiteral("%1 dépasse la fin du fichier").arg(what));
}

// Callers check that the range lies inside the device before asking, so a
// forged length never turns into a huge allocation here.
QByteArray readAt(QIODevice &device, qint64 pos, qint64 length, const QString &origin,
                  const QString &what)
{
    seekTo(device, pos, origin, what);
    QByteArray bytes = device.read(length);
    if (bytes.size() != length)
        failRead(origin, QStringLiteral("%1 dépasse la fin du fichier").arg(what));
    return bytes;
}

bool isMagic(const char *bytes)
{
    return std::memcmp(bytes, CardsSetMagic.data(), CardsSetMagic.size()) == 0;
}

QString decodeName(const char *field)
{
    // A length byte above 31 comes from elsewhere; the field holds no more.
    const int length = qMin<int>(static_cast<unsigned char>(field[0]), CARDS_SET_NAME_MAX);
    return fromCp1252(QByteArray::fromRawData(field + 1, length));
}

QByteArray encodeNameField(const QString &name)
{
    const QByteArray chars = toCp1252(name).left(CARDS_SET_NAME_MAX);
    QByteArray field(CARDS_SET_NAME_FIELD_SIZE, '\0');
    field[0] = char(chars.size());
    std::memcpy(field.data() + 1, chars.constData(), size_t(chars.size()));
    return field;
}

using Trailer = std::array<char, CARDS_SET_TRAILER_SIZE>;

// Reads the header and the first `length` bytes of the trailer. False when
// the device holds no card set: the header magic differs, there is no room
// for a trailer behind the header, or the trailer magic differs. A device
// too short for even the header is a read error.
bool readTrailer(QIODevice &device, qint64 length, Trailer &trailer, const QString &origin)
{
    Q_ASSERT(length <= qint64(trailer.size()));
    // A pipe or a device has no end to find a trailer from: whatever it
    // holds, it is not a card-set file.
    if (!device.isOpen() || device.isSequential())
        return false;
    const qint64 size = device.size();
    if (size < CARDS_SET_HEADER_SIZE) {
        failRead(origin,
                 QStringLiteral("le fichier (%1 octets) est trop court pour un en-tête").arg(size));
    }
    char header[CARDS_SET_HEADER_SIZE];
    readInto(device, 0, header, CARDS_SET_HEADER_SIZE, origin, QStringLiteral("l'en-tête"));
    if (!isMagic(header) || size < CARDS_SET_MIN_SIZE)
        return false;
    // The trailer is found from the end alone: nothing else in the file
    // says where it is.
    readInto(device, size - CARDS_SET_TRAILER_SIZE, trailer.data(), length, origin,
             QStringLiteral("la fin du fichier"));
    return isMagic(trailer.data());
}

// The whole file as SaveCardsSet lays it out. Everything that can refuse the
// set does so here, before anything is written.
QByteArray assembleCardsSet(const TCardImages &Images, const QString &name, const TCardSetExtras &extras,
                            const QString &origin)
{
    std::array<QByteArray, CARD_IMAGE_COUNT> pictures;
    QByteArray entries;
    quint64 position = CARDS_SET_HEADER_SIZE;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (Images[slot].isEmpty()) {
            throw ERangeError(QStringLiteral("Enregistrement de « %1 » refusé : la case %2 (« %3 ») "
                                             "ne contient aucune image.")
                                  .arg(origin)
                                  .arg(slot)
                                  .arg(cardSlotCaption(slot)));
        }
        pictures[slot] = Images[slot].encoded();
        const quint64 size = quint64(pictures[slot].size());
        // The readers would refuse a larger picture: never write a set that
        // cannot be read back.
        if (size > maxCardsSetEntrySize) {
            throw ERangeError(QStringLiteral("Enregistrement de « %1 » refusé : l'image de la case %2 "
                                             "fait %3 octets, plus que les %4 qu'une carte peut occuper.")
                                  .arg(origin)
                                  .arg(slot)
                                  .arg(size)
                                  .arg(maxCardsSetEntrySize));
        }
        if (position > MAX_FILE_FIELD) {
            throw ERangeError(QStringLiteral("Enregistrement de « %1 » refusé : l'image de la case %2 "
                                             "dépasse la taille permise par le format.")
                                  .arg(origin)
                                  .arg(slot));
        }
        TCardsSetEntry entry;
        entry.Index = quint8(slot);
        entry.Size = quint32(size);
        entry.Offset = quint32(position);
        entries += encodeCardsSetEntry(entry);
        position += size;
    }

    // Between the pictures and the trailer, where readers of the classic
    // layout never look.
    const QByteArray extension = encodeCardsSetExtension(extras, origin);

    const QByteArray magic(CardsSetMagic.data(), CardsSetMagic.size());
    QByteArray file;
    file.reserve(qsizetype(position) + extension.size() + CARDS_SET_TRAILER_SIZE);
    file += magic;
    for (const QByteArray &picture : pictures)
        file += picture;
    file += extension;
    file += magic;
    file += encodeNameField(name);
    file += entries;
    return file;
}

void writeAll(QIODevice &device, const QByteArray &bytes, const QString &origin)
{
    if (device.write(bytes) != bytes.size())
        failWrite(origin, device.errorString());
}

TCardsSetEntry entryOf(const Trailer &trailer, int e)
{
    return decodeCardsSetEntry(trailer.data() + ENTRIES_POS + e * CARDS_SET_ENTRY_SIZE);
}

// Checks one entry against the file before anything is read for it, so a
// forged Size never reserves memory.
void checkEntry(const TCardsSetEntry &entry, int e, quint64 fileSize, const QString &origin)
{
    if (quint64(entry.Offset) + entry.Size > fileSize) {
        failRead(origin, QStringLiteral("l'image de l'entrée %1 dépasse la fin du fichier "
                                        "(position %2, %3 octets)")
                             .arg(e)
                             .arg(entry.Offset)
                             .arg(entry.Size));
    }
    if (entry.Size > maxCardsSetEntrySize) {
        throw ERangeError(QStringLiteral("Lecture impossible de « %1 » : l'image de l'entrée %2 fait "
                                         "%3 octets, plus que les %4 qu'une carte peut occuper.")
                              .arg(origin)
                              .arg(e)
                              .arg(entry.Size)
                              .arg(maxCardsSetEntrySize));
    }
    if (entry.Index >= CARD_IMAGE_COUNT) {
        throw ERangeError(QStringLiteral("Lecture impossible de « %1 » : l'entrée %2 désigne "
                                         "la case %3, hors de 0 à 9.")
                              .arg(origin)
                              .arg(e)
                              .arg(entry.Index));
    }
}

// The ten pictures with their slots, in entry order. Entries whose streams
// are the same up to IEND share one picture, decoded once: ten entries
// naming one stream, whatever bytes follow it, cost what one does, in
// memory and in a re-save alike.
std::vector<std::pair<int, TPNGObject>> decodeEntries(QIODevice &device, const Trailer &trailer,
                                                      const QString &origin)
{
    const quint64 fileSize = quint64(device.size());
    std::vector<std::pair<int, TPNGObject>> decoded;
    decoded.reserve(CARD_IMAGE_COUNT);
    std::vector<QByteArray> streams; // each decoded entry's bytes up to IEND
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        const TCardsSetEntry entry = entryOf(trailer, e);
        checkEntry(entry, e, fileSize, origin);
        int earlier = 0;
        while (earlier < e && (entryOf(trailer, earlier).Offset != entry.Offset
                               || entryOf(trailer, earlier).Size != entry.Size))
            ++earlier;
        if (earlier < e) {
            decoded.emplace_back(entry.Index, decoded[size_t(earlier)].second);
            streams.push_back(streams[size_t(earlier)]);
            continue;
        }
        const QByteArray data = readAt(device, entry.Offset, entry.Size, origin,
                                       QStringLiteral("l'image de l'entrée %1").arg(e));
        // Walking the chunks finds IEND without decoding, so any earlier
        // stream found at the start of these bytes is this one.
        const qsizetype length = pngStreamLength(data);
        const QByteArray stream = length == data.size() ? data : data.left(length);
        earlier = 0;
        while (earlier < e && (length == 0 || streams[size_t(earlier)] != stream))
            ++earlier;
        if (earlier < e) {
            decoded.emplace_back(entry.Index, decoded[size_t(earlier)].second);
            streams.push_back(streams[size_t(earlier)]);
            continue;
        }
        TPNGObject picture;
        picture.loadFromBytes(data, QStringLiteral("%1, entrée %2").arg(origin).arg(e));
        decoded.emplace_back(entry.Index, std::move(picture));
        streams.push_back(stream);
    }
    return decoded;
}

std::vector<ByteRange> pictureRanges(const Trailer &trailer)
{
    std::vector<ByteRange> ranges;
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        const TCardsSetEntry entry = entryOf(trailer, e);
        ranges.push_back({entry.Offset, quint64(entry.Offset) + entry.Size});
    }
    return ranges;
}

// Both set readers: the classic set, and the extension when asked for.
// Nothing reaches the caller's objects before the classic set was read;
// nothing can fail after that.
bool readWholeSet(QIODevice &device, TCardImages &Images, QString &name, TCardSetExtras *extras,
                  QStringList *dropped, const QString &origin)
{
    Trailer trailer;
    if (!readTrailer(device, CARDS_SET_TRAILER_SIZE, trailer, origin))
        return false;
    name = decodeName(trailer.data() + NAME_FIELD_POS);

    // Every picture is decoded before any slot changes, so a set that fails
    // half way leaves the caller's pictures as they were.
    std::vector<std::pair<int, TPNGObject>> decoded;
    try {
        decoded = decodeEntries(device, trailer, origin);
    } catch (const std::bad_alloc &) {
        // Thrown here, the pictures already decoded are released before the
        // message is made.
        failRead(origin, systemErrorText(ENOMEM));
    }
    for (auto &[slot, picture] : decoded)
        Images[slot] = std::move(picture);
    // Only once the classic set is in: whatever the extension holds, it
    // never costs the set that older readers see.
    if (extras)
        *dropped = readCardsSetExtension(device, pictureRanges(trailer), *extras, origin);
    return true;
}

} // namespace

TCardsSetEntry decodeCardsSetEntry(const char *bytes)
{
    TCardsSetEntry entry;
    entry.Index = static_cast<quint8>(bytes[0]);
    std::memcpy(entry.filler, bytes + 1, sizeof entry.filler);
    entry.Size = qFromLittleEndian<quint32>(bytes + 4);
    entry.Offset = qFromLittleEndian<quint32>(bytes + 8);
    return entry;
}

QByteArray encodeCardsSetEntry(const TCardsSetEntry &entry)
{
    QByteArray bytes(CARDS_SET_ENTRY_SIZE, '\0');
    bytes[0] = char(entry.Index);
    std::memcpy(bytes.data() + 1, entry.filler, sizeof entry.filler);
    qToLittleEndian<quint32>(entry.Size, bytes.data() + 4);
    qToLittleEndian<quint32>(entry.Offset, bytes.data() + 8);
    return bytes;
}

QString cardSlotCaption(int slot)
{
    Q_ASSERT(slot >= 0 && slot < CARD_IMAGE_COUNT);
    return slot == 0 ? QStringLiteral("Dos") : QStringLiteral("Carte %1").arg(slot);
}

void CreateCardImages(TCardImages &Images)
{
    Images.fill(TPNGObject());
}

void FreeCardImages(TCardImages &Images)
{
    for (TPNGObject &picture : Images)
        picture = TPNGObject();
}

void writeCardsSet(QIODevice &device, const TCardImages &Images, const QString &name,
                   const QString &origin)
{
    writeCardsSet(device, Images, name, TCardSetExtras(), origin);
}

void writeCardsSet(QIODevice &device, const TCardImages &Images, const QString &name,
                   const TCardSetExtras &extras, const QString &origin)
{
    writeAll(device, assembleCardsSet(Images, name, extras, origin), origin);
}

bool readCardsSetName(QIODevice &device, QString &name, const QString &origin)
{
    Trailer trailer;
    if (!readTrailer(device, ENTRIES_POS, trailer, origin))
        return false;
    name = decodeName(trailer.data() + NAME_FIELD_POS);
    return true;
}

bool readCardsSet(QIODevice &device, TCardImages &Images, QString &name, const QString &origin)
{
    return readWholeSet(device, Images, name, nullptr, nullptr, origin);
}

bool readCardsSet(QIODevice &device, TCardImages &Images, QString &name, TCardSetExtras &extras,
                  QStringList &dropped, const QString &origin)
{
    return readWholeSet(device, Images, name, &extras, &dropped, origin);
}

bool SaveCardsSet(const QString &fileName, const TCardImages &Images, const QString &name)
{
    return SaveCardsSet(fileName, Images, name, TCardSetExtras());
}

bool SaveCardsSet(const QString &fileName, const TCardImages &Images, const QString &name,
                  const TCardSetExtras &extras)
{
    QByteArray bytes;
    try {
        bytes = assembleCardsSet(Images, name, extras, fileName);
    } catch (const std::bad_alloc &) {
        failWrite(fileName, systemErrorText(ENOMEM));
    }
    writeFileAtomically(fileName, bytes);
    return true;
}

bool LoadCardsSet(const QByteArray &nativePath, const QString &shownName, TCardImages &Images,
                  QString &name)
{
    QFile file;
    if (openInputFile(file, nativePath, shownName) != InputStatus::Opened)
        return false;
    return readCardsSet(file, Images, name, shownName);
}

bool LoadCardsSet(const QByteArray &nativePath, const QString &shownName, TCardImages &Images,
                  QString &name, TCardSetExtras &extras, QStringList &dropped)
{
    QFile file;
    if (openInputFile(file, nativePath, shownName) != InputStatus::Opened)
        return false;
    return readCardsSet(file, Images, name, extras, dropped, shownName);
}

bool ReadCardsSetName(const QByteArray &nativePath, const QString &shownName, QString &name)
{
    QFile file;
    if (openInputFile(file, nativePath, shownName) != InputStatus::Opened)
        return false;
    return readCardsSetName(file, name, shownName);
}

bool LoadCardsSet(const QString &fileName, TCardImages &Images, QString &name)
{
    return LoadCardsSet(QFile::encodeName(fileName), fileName, Images, name);
}

bool LoadCardsSet(const QString &fileName, TCardImages &Images, QString &name, TCardSetExtras &extras,
                  QStringList &dropped)
{
    return LoadCardsSet(QFile::encodeName(fileName), fileName, Images, name, extras, dropped);
}

bool ReadCardsSetName(const QString &fileName, QString &name)
{
    return ReadCardsSetName(QFile::encodeName(fileName), fileName, name);
}
