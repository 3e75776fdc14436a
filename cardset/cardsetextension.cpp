/*
 * Turns a card set's extras (second faces, words and sharper pictures) into a run of checksummed
 * records closed by a footer, and reads them back from a device. The writer checks the extras
 * first and throws at the first fault, while the reader drops what it cannot use and gathers
 * sentences about the losses. Reading starts at the footer, a fixed distance from the end of the
 * device, whose length field leads back to the first record; the records are then walked forward.
 * Words and sharper pictures wait in the reader until the walk is over, but faces are decoded
 * straight into the caller's extras.
 */
#include "cardsetextension.h"

#include "cardsetlayout.h"
#include "cardsetlimits.h"
#include "errors.h"
#include "sharppicture.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <tuple>
#include <zlib.h>

namespace {

// The footer lies just before the trailer.
constexpr quint64 FOOTER_BACK = CARDS_SET_TRAILER_SIZE + CARDS_SET_FOOTER_SIZE;
// What a record takes besides its data. Signed, so it has to be cast where it is compared with the
// unsigned positions of the file.
constexpr qint64 RECORD_OVERHEAD = CARDS_SET_RECORD_HEADER_SIZE + CARDS_SET_RECORD_CRC_SIZE;

// A High record's data starts with a small header of its own, so its bound is that header plus the
// largest encoded picture.
constexpr quint32 maxHighDataSize = CARDS_SET_HIGH_HEADER_SIZE + maxSharpPictureSize;

// Nine faces, nineteen words and nineteen sharper versions always fit, so
// the writer never meets the bound that the readers apply.
static_assert(9 * (RECORD_OVERHEAD + qint64(maxCardsSetEntrySize))
                  + 19 * (RECORD_OVERHEAD + CARD_WORD_MAX_BYTES) + 19 * (RECORD_OVERHEAD + qint64(maxHighDataSize))
              <= qint64(maxCardsSetExtensionSize));
// In order: first words, second faces, their words, sharper first sides, sharper second sides.
// With ten slots that is 10 + 9 + 9 + 10 + 9 = 47 records.
static_assert(CARD_IMAGE_COUNT + 9 + 9 + CARD_IMAGE_COUNT + 9 <= maxCardsSetRecords);

// The most that version 1.0 writes. A body no larger is read in one go and
// its records walked in memory: a system call or two for each record cost
// a tenth of the load where system calls are dear (virtual machines). A
// larger one holds sharper versions, records large enough that reading
// them one by one costs nothing, and that the extras keep anyway.
constexpr qint64 writtenExtensionMax
    = 9 * (RECORD_OVERHEAD + qint64(maxCardsSetEntrySize)) + 19 * (RECORD_OVERHEAD + CARD_WORD_MAX_BYTES);

// Unknown stands for any tag that typeOf does not recognise; the walk counts such records and
// steps over them.
enum class RecordType { Face, Word, High, Unknown };

RecordType typeOf(const char *tag)
{
    // Tags are four raw bytes without a terminator, hence memcmp; the caller must supply at least
    // four.
    if (std::memcmp(tag, CARDS_SET_FACE_RECORD.data(), 4) == 0)
        return RecordType::Face;
    if (std::memcmp(tag, CARDS_SET_WORD_RECORD.data(), 4) == 0)
        return RecordType::Word;
    if (std::memcmp(tag, CARDS_SET_HIGH_RECORD.data(), 4) == 0)
        return RecordType::High;
    return RecordType::Unknown;
}

// The running value is passed from chunk to chunk, so the split does not change the result. Empty
// data gives 0.
quint32 crcOf(const char *data, qsizetype length)
{
    // Records hold at most a megabyte or so, but zlib counts in uInt.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const uInt chunk = uInt(std::min<qsizetype>(length, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), chunk);
        data += chunk;
        length -= chunk;
    }
    return quint32(crc);
}

// Slot and side come from the file as raw bytes, 0 to 255. This test must pass before they index
// an array or are cast to CardSide.
bool isKnownPlace(RecordType type, int slot, int side)
{
    if (type == RecordType::Face)
        return slot >= 1 && slot < CARD_IMAGE_COUNT && side == int(CardSide::Second);
    // Words and sharper pictures share the same places: slot 0, the back, has a first side only,
    // and the cards from 1 on have both.
    return (side == int(CardSide::First) && slot >= 0 && slot < CARD_IMAGE_COUNT)
        || (side == int(CardSide::Second) && slot >= 1 && slot < CARD_IMAGE_COUNT);
}

// A type as four letters, or in hexadecimal when it holds anything else.
QString tagText(const QByteArray &tag)
{
    // Bytes from 0x80 up fail whether char is signed (they are negative) or not (they pass 0x7F).
    // A tag holding 'A', 'B', 'C' and a zero byte is shown as 0x41424300.
    const bool printable = std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return QStringLiteral("« %1 »").arg(printable ? QString::fromLatin1(tag)
                                                  : QStringLiteral("0x") + QString::fromLatin1(tag.toHex()));
}

QString wordText(int slot, CardSide side)
{
    if (side == CardSide::Second)
        return QStringLiteral("le mot de la seconde face de la carte %1").arg(slot);
    return slot == 0 ? QStringLiteral("le mot du dos") : QStringLiteral("le mot de la carte %1").arg(slot);
}

QString faceText(int slot)
{
    return QStringLiteral("la seconde face de la carte %1").arg(slot);
}

QString sharpText(int slot, CardSide side)
{
    if (side == CardSide::Second)
        return QStringLiteral("la version grand format de la seconde face de la carte %1").arg(slot);
    return slot == 0 ? QStringLiteral("la version grand format du dos")
                     : QStringLiteral("la version grand format de la carte %1").arg(slot);
}

// What a record stood for, as the sentence that drops it names it.
QString recordText(RecordType type, const QByteArray &tag, int slot, int side)
{
    // The friendly names hold only for a place that exists. Anything else, such as a face in slot
    // 0, is named by its raw tag, slot and side.
    if (type != RecordType::Unknown && isKnownPlace(type, slot, side)) {
        switch (type) {
        case RecordType::Face:
            return faceText(slot);
        case RecordType::High:
            return sharpText(slot, CardSide(side));
        // Only Word can get here, since Unknown was excluded above.
        default:
            return wordText(slot, CardSide(side));
        }
    }
    return QStringLiteral("un bloc %1 (case %2, côté %3)")
        .arg(tagText(tag))
        .arg(slot)
        .arg(side);
}

QString extensionText()
{
    return QStringLiteral("l'extension (secondes faces et mots des cartes)");
}

// Bounds the data alone, without the record's header and checksum. The default is meant for words:
// walk skips unknown records before it asks.
quint32 boundOf(RecordType type)
{
    switch (type) {
    case RecordType::Face:
        return maxCardsSetEntrySize;
    case RecordType::High:
        return maxHighDataSize;
    default:
        return quint32(CARD_WORD_MAX_BYTES);
    }
}

// The layout that readSharp takes apart: format in byte 0, width in bytes 2 and 3, height in bytes
// 4 and 5, then the encoded stream. The other header bytes stay zero. A width of 300 (0x012C) is
// written as 2C 01.
QByteArray highData(const TSharpPicture &picture)
{
    QByteArray data(CARDS_SET_HIGH_HEADER_SIZE, '\0');
    data[0] = char(picture.Format);
    qToLittleEndian<quint16>(quint16(picture.Size.width()), data.data() + 2);
    qToLittleEndian<quint16>(quint16(picture.Size.height()), data.data() + 4);
    return data + picture.Data;
}

// Why a word that decoded as UTF-8 is no card's word.
QString wordFault(const QString &word)
{
    // Counted in code points, as isValidCardWord does, so that the number shown agrees with the
    // limit that was applied.
    const QList<uint> codePoints = word.toUcs4();
    if (codePoints.size() > CARD_WORD_MAX)
        return QStringLiteral("il a %1 caractères, plus que les %2 permis").arg(codePoints.size()).arg(CARD_WORD_MAX);
    // Must come before the next test, which takes the first and last elements.
    if (codePoints.isEmpty())
        return QStringLiteral("il est vide");
    if (QChar::isSpace(char32_t(codePoints.first())) || QChar::isSpace(char32_t(codePoints.last())))
        return QStringLiteral("il commence ou finit par une espace");
    // Reached by elimination. The word was refused by isValidCardWord, and strictly decoded UTF-8
    // holds no lone surrogate, so a forbidden character is the one cause left.
    return QStringLiteral("il contient un caractère de contrôle ou un saut de ligne");
}

// Lays out a record: tag in bytes 0 to 3, slot in 4, side in 5, data length in 8 to 11, then the
// data and the checksum. Bytes 6 and 7 stay zero. walk and readRecord rely on these offsets.
QByteArray recordBytes(const std::array<char, 4> &type, int slot, CardSide side, const QByteArray &data)
{
    QByteArray record(CARDS_SET_RECORD_HEADER_SIZE, '\0');
    std::memcpy(record.data(), type.data(), type.size());
    record[4] = char(slot);
    record[5] = char(side);
    // The length covers the data only; walk adds RECORD_OVERHEAD to it to find the next record.
    qToLittleEndian<quint32>(quint32(data.size()), record.data() + 8);
    record += data;
    char crc[CARDS_SET_RECORD_CRC_SIZE];
    // Computed before the checksum is appended, so it covers the header as well as the data: a
    // damaged slot or side is noticed too.
    qToLittleEndian<quint32>(crcOf(record.constData(), record.size()), crc);
    record.append(crc, CARDS_SET_RECORD_CRC_SIZE);
    return record;
}

// Never returns, so callers can go on after it without an else branch.
[[noreturn]] void refuse(const QString &origin, const QString &why)
{
    throw ERangeError(QStringLiteral("Enregistrement de « %1 » refusé : %2.").arg(origin, why));
}

// Runs before anything is encoded and stops at the first fault. encodeCardsSetExtension counts on
// it: its loop over the faces starts at slot 1 and would leave out a face in slot 0 without a
// word.
void checkExtras(const TCardSetExtras &extras, const QString &origin)
{
    if (extras.hasSecondFace(0))
        refuse(origin, QStringLiteral("le dos ne peut pas avoir de seconde face"));
    if (!extras.SecondSharp[0].isEmpty())
        refuse(origin, QStringLiteral("le dos ne peut pas avoir de seconde face en grand format"));
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const QString &word = extras.word(slot, side);
            if (word.isEmpty())
                continue;
            // Looks for the face before judging the word. Slot 0 can still come here with a second
            // word, hence the separate text for the back.
            if (side == CardSide::Second && !extras.hasSecondFace(slot))
                refuse(origin, QStringLiteral("%1 n'a pas de seconde face à nommer").arg(
                                   slot == 0 ? QStringLiteral("le dos") : QStringLiteral("la carte %1").arg(slot)));
            if (!isValidCardWord(word))
                refuse(origin, QStringLiteral("%1 ne convient pas : un mot a de 1 à %2 caractères, sans "
                                              "caractère de contrôle ni espace au début ou à la fin")
                                   .arg(wordText(slot, side))
                                   .arg(CARD_WORD_MAX));
        }
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const TSharpPicture &sharp = extras.sharp(slot, side);
            if (sharp.isEmpty())
                continue;
            // The text needs no case for the back: a second sharper picture in slot 0 was refused
            // at the top.
            if (side == CardSide::Second && !extras.hasSecondFace(slot))
                refuse(origin, QStringLiteral("la carte %1 n'a pas de seconde face à montrer en grand format").arg(slot));
            // The readers would drop it: never write what cannot be read back.
            if (const QString fault = sharpPictureFault(sharp); !fault.isEmpty())
                refuse(origin, QStringLiteral("%1 ne convient pas : %2").arg(sharpText(slot, side), fault));
        }
    }
}

// Serves for a single read: read() moves the gathered results out of the members. It keeps
// references to the device, the extras and the origin, which must outlive it.
class ExtensionReader {
public:
    ExtensionReader(QIODevice &device, TCardSetExtras &extras, const QString &origin)
        : m_device(device), m_source(&device), m_extras(extras), m_origin(origin)
    {
    }

    QStringList read(const std::vector<ByteRange> &pictures);

private:
    // Positions count from the start of m_source: first those of the device, then, if read() loads
    // the records into memory, those of the buffer.
    struct Footer {
        quint64 start = 0; // of the records
        quint64 end = 0;   // of the records: the footer's position
        int count = 0;
        int minor = 0;
    };

    bool findFooter(const std::vector<ByteRange> &pictures, Footer &footer);
    void walk(const Footer &footer);
    void readRecord(RecordType type, const QByteArray &record, int slot, int side, const QString &what);
    void readSharp(const QByteArray &data, int slot, int side, const QString &what);
    void dropLostSecondSides();

    bool readAt(quint64 pos, char *out, qint64 length);
    // Only notes the loss. The caller must itself return, skip the record or end the walk.
    void drop(const QString &what, const QString &why)
    {
        // The three texts go through a single arg() call, so a "%2" inside a set's name is not
        // taken for a placeholder.
        m_dropped << QStringLiteral("Dans « %1 », on ignore %2 : %3.").arg(m_origin, what, why);
    }

    QIODevice &m_device;
    QIODevice *m_source; // the device, or the records read from it at once
    TCardSetExtras &m_extras; // the caller's: its faces are replaced as they are decoded
    const QString &m_origin;
    QStringList m_dropped;
    // Tells the faces that came from this file from those the caller's extras held before; read()
    // empties the latter.
    std::array<bool, CARD_IMAGE_COUNT> m_faceRead{};
    // Words and sharper pictures wait here because a second side's can be judged only once it is
    // known whether its face was read.
    std::array<QString, CARD_IMAGE_COUNT> m_words;
    std::array<QString, CARD_IMAGE_COUNT> m_secondWords;
    std::array<TSharpPicture, CARD_IMAGE_COUNT> m_sharp;
    std::array<TSharpPicture, CARD_IMAGE_COUNT> m_secondSharp;
    std::set<std::tuple<int, int, int>> m_seen; // type, slot, side
};

// A short read counts as a failure, and `out` may then be partly filled. The position is relative
// to m_source, not always to the device.
bool ExtensionReader::readAt(quint64 pos, char *out, qint64 length)
{
    return m_source->seek(qint64(pos)) && m_source->read(out, length) == length;
}

// False when there is no extension to read; the reason is dropped when a
// footer was there but cannot be trusted.
bool ExtensionReader::findFooter(const std::vector<ByteRange> &pictures, Footer &footer)
{
    const quint64 size = quint64(m_device.size());
    // A device too small for header, footer and trailer has no extension. Without this test the
    // unsigned subtraction below could wrap around.
    if (size < CARDS_SET_HEADER_SIZE + FOOTER_BACK)
        return false;
    const quint64 at = size - FOOTER_BACK;
    char bytes[CARDS_SET_FOOTER_SIZE];
    // No sentence here: a set without an extension has other bytes in this place, and that is no
    // loss.
    if (!readAt(at, bytes, CARDS_SET_FOOTER_SIZE)
        || std::memcmp(bytes, CARDS_SET_EXTENSION_MAGIC.data(), CARDS_SET_EXTENSION_MAGIC.size()) != 0)
        return false;
    // The checksum in bytes 16 to 19 covers the 16 before it. It is tested before any field is
    // used, so the refusals below speak of values that were really written.
    if (qFromLittleEndian<quint32>(bytes + 16) != crcOf(bytes, 16)) {
        drop(extensionText(), QStringLiteral("sa fin est abîmée (somme de contrôle fausse)"));
        return false;
    }
    // Through quint8, since a signed char would turn 0xFF into -1.
    const int major = quint8(bytes[8]);
    footer.minor = quint8(bytes[9]);
    footer.count = qFromLittleEndian<quint16>(bytes + 10);
    const quint32 length = qFromLittleEndian<quint32>(bytes + 12);
    // Only the major version shuts the reader out. A higher minor one is read on, and walk steps
    // over the record types it does not know.
    if (major != CARDS_SET_EXTENSION_MAJOR) {
        drop(extensionText(), QStringLiteral("elle est de version %1.%2, que ce programme ne sait pas lire")
                                  .arg(major)
                                  .arg(footer.minor));
        return false;
    }
    if (footer.count > maxCardsSetRecords) {
        drop(extensionText(), QStringLiteral("elle annonce %1 blocs, plus que les %2 permis")
                                  .arg(footer.count)
                                  .arg(maxCardsSetRecords));
        return false;
    }
    if (length > maxCardsSetExtensionSize) {
        drop(extensionText(), QStringLiteral("elle annonce %1 octets, plus que les %2 permis")
                                  .arg(length)
                                  .arg(maxCardsSetExtensionSize));
        return false;
    }
    // The size test at the top ensures that `at` is not below the header size, so this subtraction
    // cannot wrap.
    if (length > at - CARDS_SET_HEADER_SIZE) {
        drop(extensionText(), QStringLiteral("elle empiéterait sur l'en-tête du fichier (%1 octets annoncés)")
                                  .arg(length));
        return false;
    }
    footer.end = at;
    // With the footer at 5000 and a length of 1200, the records run from 3800 to 5000.
    footer.start = at - length;
    const quint64 reach = at + CARDS_SET_FOOTER_SIZE;
    for (size_t e = 0; e < pictures.size(); ++e) {
        const ByteRange &picture = pictures[e];
        // Half-open ranges overlap when each begins before the other ends, so a picture that ends
        // exactly where the records start is accepted. The footer counts as part of the extension,
        // and empty ranges are ignored.
        if (picture.begin < picture.end && picture.begin < reach && footer.start < picture.end) {
            drop(extensionText(), QStringLiteral("elle chevauche l'image de l'entrée %1").arg(e));
            return false;
        }
    }
    return true;
}

// Steps from record to record by their lengths. A fault that leaves the next position known costs
// one record; one that loses it ends the walk and clears `whole`.
void ExtensionReader::walk(const Footer &footer)
{
    int walked = 0;
    int unknown = 0;
    QStringList unknownTags;
    bool whole = true;
    quint64 pos = footer.start;
    while (pos < footer.end) {
        const quint64 left = footer.end - pos;
        // Tested before the next header is read, so exactly maxCardsSetRecords records are
        // accepted, and the sentence appears only if bytes remain after them.
        if (walked == maxCardsSetRecords) {
            drop(QStringLiteral("la suite de l'extension (%1 octets)").arg(left),
                 QStringLiteral("elle passe les %1 blocs permis").arg(maxCardsSetRecords));
            whole = false;
            break;
        }
        // Also ensures that `left - RECORD_OVERHEAD` below does not wrap.
        if (left < quint64(RECORD_OVERHEAD)) {
            drop(QStringLiteral("la fin de l'extension (%1 octets)").arg(left),
                 QStringLiteral("elle est trop courte pour un bloc"));
            whole = false;
            break;
        }
        char header[CARDS_SET_RECORD_HEADER_SIZE];
        if (!readAt(pos, header, CARDS_SET_RECORD_HEADER_SIZE)) {
            drop(QStringLiteral("la suite de l'extension (%1 octets)").arg(left),
                 QStringLiteral("elle n'a pas pu être lue"));
            whole = false;
            break;
        }
        // Counts each record whose header was read, even one dropped later, because the footer's
        // count is that of the records written.
        ++walked;
        const QByteArray tag(header, 4);
        const RecordType type = typeOf(header);
        const int slot = quint8(header[4]);
        const int side = quint8(header[5]);
        const quint32 length = qFromLittleEndian<quint32>(header + 8);
        const QString what = recordText(type, tag, slot, side);
        // If the overhead is 16 and 50 bytes are left, a length of 34 just fits and 35 does not. A
        // length that goes too far gives no next position, so the walk has to stop.
        if (length > left - RECORD_OVERHEAD) {
            drop(what + QStringLiteral(" et la suite de l'extension (%1 octets)").arg(left),
                 QStringLiteral("sa longueur (%1 octets) passe la fin de l'extension").arg(length));
            whole = false;
            break;
        }
        // Never passes footer.end, thanks to the test above, so a complete walk ends exactly on
        // the footer.
        const quint64 next = pos + RECORD_OVERHEAD + length;
        if (type == RecordType::Unknown) {
            // A later version's record: nothing in it is ours to judge.
            ++unknown;
            // Each unknown type is listed once, however many records carry it; `unknown` counts
            // them all for the sentence after the loop.
            const QString shown = tagText(tag);
            if (!unknownTags.contains(shown))
                unknownTags << shown;
            pos = next;
            continue;
        }
        const quint32 bound = boundOf(type);
        // Tested before the allocation below, so an oversized record is skipped without its data
        // being read.
        if (length > bound) {
            drop(what, QStringLiteral("ses données font %1 octets, plus que les %2 permis").arg(length).arg(bound));
            pos = next;
            continue;
        }
        // Takes the whole record, header included, because the checksum covers both.
        QByteArray record(qsizetype(RECORD_OVERHEAD + length), Qt::Uninitialized);
        if (!readAt(pos, record.data(), record.size())) {
            drop(what + QStringLiteral(" et la suite de l'extension (%1 octets)").arg(left),
                 QStringLiteral("elle n'a pas pu être lue"));
            whole = false;
            break;
        }
        readRecord(type, record, slot, side, what);
        pos = next;
    }
    // Unknown records share one sentence, which also warns that saving the set again loses them:
    // the extras have no place to keep them.
    if (unknown > 0) {
        const QString tags = unknownTags.join(QStringLiteral(", "));
        const QString later = QStringLiteral("%1.%2").arg(CARDS_SET_EXTENSION_MAJOR).arg(footer.minor);
        if (unknown == 1) {
            drop(QStringLiteral("un bloc de type inconnu (%1)").arg(tags),
                 footer.minor > CARDS_SET_EXTENSION_MINOR
                     ? QStringLiteral("il vient d'une version plus récente du format (%1) et ne sera pas gardé "
                                      "si le set est enregistré de nouveau").arg(later)
                     : QStringLiteral("ce programme ne le connaît pas et ne le gardera pas si le set est "
                                      "enregistré de nouveau"));
        } else {
            drop(QStringLiteral("%1 blocs de type inconnu (%2)").arg(unknown).arg(tags),
                 footer.minor > CARDS_SET_EXTENSION_MINOR
                     ? QStringLiteral("ils viennent d'une version plus récente du format (%1) et ne seront pas "
                                      "gardés si le set est enregistré de nouveau").arg(later)
                     : QStringLiteral("ce programme ne les connaît pas et ne les gardera pas si le set est "
                                      "enregistré de nouveau"));
        }
    }
    // Compared only after a complete walk, since one cut short has already said so and would
    // nearly always miscount. The records read are kept, so this is not worded as a loss.
    if (whole && walked != footer.count) {
        m_dropped << QStringLiteral("Dans « %1 », l'extension annonce %2 blocs mais en contient %3.")
                                .arg(m_origin)
                                .arg(footer.count)
                                .arg(walked);
    }
}

// Judges a record in a fixed order: checksum, place, duplicate, then content. The slot and side
// mean nothing until the checksum holds, and must not index the arrays until the place is known.
void ExtensionReader::readRecord(RecordType type, const QByteArray &record, int slot, int side, const QString &what)
{
    const qsizetype dataLength = record.size() - RECORD_OVERHEAD;
    if (qFromLittleEndian<quint32>(record.constData() + record.size() - CARDS_SET_RECORD_CRC_SIZE)
        != crcOf(record.constData(), record.size() - CARDS_SET_RECORD_CRC_SIZE)) {
        drop(what, QStringLiteral("sa somme de contrôle est fausse"));
        return;
    }
    if (!isKnownPlace(type, slot, side)) {
        drop(what, type == RecordType::Face ? QStringLiteral("seules les cartes 1 à 9 ont une seconde face")
                                            : QStringLiteral("il n'y a pas d'image à cette place"));
        return;
    }
    // Records that are damaged or out of place never get here, so they do not shut out a good copy
    // that follows. One whose content is refused below does.
    if (!m_seen.emplace(int(type), slot, side).second) {
        drop(what, QStringLiteral("seul son premier exemplaire compte"));
        return;
    }
    const QByteArray data = record.mid(CARDS_SET_RECORD_HEADER_SIZE, dataLength);
    if (type == RecordType::High) {
        readSharp(data, slot, side, what);
        return;
    }
    if (type == RecordType::Face) {
        // Both failures are caught here so that they cost this face alone and the walk goes on.
        try {
            m_extras.SecondFaces[size_t(slot)].loadFromBytes(
                data, QStringLiteral("%1, seconde face de la carte %2").arg(m_origin).arg(slot));
            // Set only once loading has succeeded. Otherwise read() empties the slot, whatever the
            // failed attempt left in it.
            m_faceRead[size_t(slot)] = true;
        } catch (const EDecodeError &) {
            drop(what, QStringLiteral("son image PNG est illisible"));
        } catch (const std::bad_alloc &) {
            drop(what, QStringLiteral("la mémoire manque pour la lire"));
        }
        return;
    }
    // Decoded strictly, and only if writing it again gives the same bytes,
    // so that a set re-saved unchanged stays the same file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                     | QStringDecoder::Flag::ConvertInitialBom);
    // ConvertInitialBom keeps a leading byte order mark as a character. If it were skipped, the
    // comparison below would refuse the word.
    const QString word = decoder(data);
    if (decoder.hasError() || word.toUtf8() != data) {
        drop(what, QStringLiteral("ce n'est pas un texte UTF-8 valable"));
        return;
    }
    if (!isValidCardWord(word)) {
        drop(what, wordFault(word));
        return;
    }
    (side == int(CardSide::First) ? m_words : m_secondWords)[size_t(slot)] = word;
}

// Kept encoded: the header is checked against the stream's own, and the
// pixels are decoded only where a program draws them.
void ExtensionReader::readSharp(const QByteArray &data, int slot, int side, const QString &what)
{
    // The fields and the sliced() call below need a complete header.
    if (data.size() < CARDS_SET_HIGH_HEADER_SIZE) {
        drop(what, QStringLiteral("ses données font %1 octets, moins que son en-tête").arg(data.size()));
        return;
    }
    TSharpPicture picture;
    // The byte may hold any value, even one that names no format, so the picture is not stored
    // until sharpPictureFault has judged it.
    picture.Format = SharpFormat(quint8(data[0]));
    picture.Size = QSize(qFromLittleEndian<quint16>(data.constData() + 2),
                         qFromLittleEndian<quint16>(data.constData() + 4));
    picture.Data = data.sliced(CARDS_SET_HIGH_HEADER_SIZE);
    if (const QString fault = sharpPictureFault(picture); !fault.isEmpty()) {
        drop(what, fault);
        return;
    }
    (side == int(CardSide::First) ? m_sharp : m_secondSharp)[size_t(slot)] = std::move(picture);
}

// A second face's word and sharper version go with that face: without it,
// they belong to nothing.
void ExtensionReader::dropLostSecondSides()
{
    // Must run after the walk, because a word's record may come before its face's. Slot 0 is left
    // out: isKnownPlace lets nothing in for its second side.
    for (int slot = 1; slot < CARD_IMAGE_COUNT; ++slot) {
        if (m_faceRead[size_t(slot)])
            continue;
        QString &word = m_secondWords[size_t(slot)];
        if (!word.isEmpty()) {
            word.clear();
            drop(wordText(slot, CardSide::Second), QStringLiteral("cette carte n'a pas de seconde face"));
        }
        TSharpPicture &sharp = m_secondSharp[size_t(slot)];
        if (!sharp.isEmpty()) {
            sharp = TSharpPicture();
            drop(sharpText(slot, CardSide::Second), QStringLiteral("cette carte n'a pas de seconde face"));
        }
    }
}

// Leaves the extras holding only what this device gave. Without a usable footer the walk is
// skipped, and the code below then empties all of them.
QStringList ExtensionReader::read(const std::vector<ByteRange> &pictures)
{
    Footer footer;
    if (findFooter(pictures, footer)) {
        QBuffer records;
        // The length comes from the file but is bounded here, so this allocation never exceeds
        // writtenExtensionMax.
        if (qint64(footer.end - footer.start) <= writtenExtensionMax) {
            QByteArray bytes(qsizetype(footer.end - footer.start), Qt::Uninitialized);
            // Should this read fail, the walk meets the same failure and
            // says so record by record.
            if (readAt(footer.start, bytes.data(), bytes.size())) {
                records.setData(bytes);
                records.open(QIODevice::ReadOnly);
                m_source = &records;
                // The buffer starts at the first record, so the positions shift with it: 3800 to
                // 5000 becomes 0 to 1200. Both lines must go with the change of m_source, or the
                // walk would seek in the wrong place.
                footer.end -= footer.start;
                footer.start = 0;
            }
        }
        walk(footer);
        dropLostSecondSides();
        // The buffer is local to this block, so m_source must not go on pointing to it.
        m_source = &m_device;
    }
    // What the file did not give goes: the extras are the file's alone.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        // The old set's faces are still in the slots that no record filled.
        if (!m_faceRead[size_t(slot)])
            m_extras.SecondFaces[size_t(slot)] = TPNGObject();
    }
    m_extras.Words = std::move(m_words);
    m_extras.SecondWords = std::move(m_secondWords);
    m_extras.Sharp = std::move(m_sharp);
    m_extras.SecondSharp = std::move(m_secondSharp);
    // A member is not moved by a plain return, hence the std::move. The reader is spent after
    // this.
    return std::move(m_dropped);
}

} // namespace

// Writes the faces, then the words, then the sharper pictures, each by rising slot, and closes
// with the footer. The reader does not depend on this order.
QByteArray encodeCardsSetExtension(const TCardSetExtras &extras, const QString &origin)
{
    // Not even a footer is written, so findFooter finds no magic and reports nothing.
    if (extras.isEmpty())
        return {};
    checkExtras(extras, origin);
    QByteArray body;
    int count = 0;
    for (int slot = 1; slot < CARD_IMAGE_COUNT; ++slot) {
        if (!extras.hasSecondFace(slot))
            continue;
        const QByteArray face = extras.SecondFaces[size_t(slot)].encoded();
        // boundOf applies the same limit on reading: a larger face would be written only to be
        // dropped.
        if (quint64(face.size()) > maxCardsSetEntrySize) {
            refuse(origin, QStringLiteral("%1 fait %2 octets, plus que les %3 qu'une carte peut occuper")
                               .arg(faceText(slot))
                               .arg(face.size())
                               .arg(maxCardsSetEntrySize));
        }
        body += recordBytes(CARDS_SET_FACE_RECORD, slot, CardSide::Second, face);
        ++count;
    }
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const QString &word = extras.word(slot, side);
            if (word.isEmpty())
                continue;
            body += recordBytes(CARDS_SET_WORD_RECORD, slot, side, word.toUtf8());
            ++count;
        }
    }
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            const TSharpPicture &sharp = extras.sharp(slot, side);
            if (sharp.isEmpty())
                continue;
            body += recordBytes(CARDS_SET_HIGH_RECORD, slot, side, highData(sharp));
            ++count;
        }
    }
    // The fields sit where findFooter looks for them. The length counts the records without the
    // footer, and the checksum comes last because it covers the 16 bytes before it.
    QByteArray footer(CARDS_SET_FOOTER_SIZE, '\0');
    std::memcpy(footer.data(), CARDS_SET_EXTENSION_MAGIC.data(), CARDS_SET_EXTENSION_MAGIC.size());
    footer[8] = char(CARDS_SET_EXTENSION_MAJOR);
    // Without a sharper version the set is what version 1.0 wrote.
    footer[9] = char(extras.hasSharp() ? CARDS_SET_HIGH_MINOR : 0);
    // With ten slots the count is at most 9 + 19 + 19 = 47, far below what 16 bits hold.
    qToLittleEndian<quint16>(quint16(count), footer.data() + 10);
    qToLittleEndian<quint32>(quint32(body.size()), footer.data() + 12);
    qToLittleEndian<quint32>(crcOf(footer.constData(), 16), footer.data() + 16);
    return body + footer;
}

QStringList readCardsSetExtension(QIODevice &device, const std::vector<ByteRange> &pictures, TCardSetExtras &extras,
                                  const QString &origin)
{
    try {
        return ExtensionReader(device, extras, origin).read(pictures);
    } catch (const std::bad_alloc &) {
        // Some slots may already hold new faces beside old ones, so everything is cleared rather
        // than leaving a mixture of two sets. A face that runs out of memory while decoding is
        // handled in readRecord and does not come here.
        extras = TCardSetExtras();
        return {QStringLiteral("Dans « %1 », on ignore %2 : la mémoire manque pour la lire.").arg(origin, extensionText())};
    }
}
