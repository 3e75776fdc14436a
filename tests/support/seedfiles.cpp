/*
 * Builds named test inputs in memory for two readers: whole card sets and single card pictures.
 * Each seed is a name, its bytes and a text such as "true", "false" or an exception's name that
 * goes with reading them. Card sets start from ten tiny PNG streams assembled into one sound file,
 * and nearly all the others are that file or its streams with one thing changed. The extended and
 * sharp sets instead add records to a set written by the library, and are appended to the same
 * list. Picture seeds are mostly made from one card-sized drawing, encoded as PNG, JPEG or BMP and
 * then altered.
 */
#include "seedfiles.h"

#include "cardsetbytes.h"
#include "craftedpictures.h"
#include "imagereading.h"
#include "sharppicture.h"
#include "zdkapi.h"

#include <QColor>
#include <QImage>
#include <QtEndian>

namespace reliability {
namespace {

using namespace crafted;

// A picture with some structure, so that every decoder has more than one
// run of colour to deal with.
QImage stripedPicture(int width, int height, int seed, QImage::Format format = QImage::Format_RGB32)
{
    // Painted in ARGB32 whatever the format asked for, because setPixel on an indexed image takes
    // a palette index and not a colour.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bands are 7 pixels wide and 11 high, numbered 0 to 4: x = 7, y = 11, seed = 3 gives
            // (1 + 1 + 3) % 5 = 0. A 3 x 2 picture lies inside one band, so it is a single colour
            // that depends on the seed alone.
            const int band = (x / 7 + y / 11 + seed) % 5;
            // With seeds from 0 up the channels stay in range without clamping: red reaches at
            // most 160 + 49 = 209 and green runs from 200 down to 80. Only ARGB32 gets
            // transparency, from 255 down to 55; RGBA64 pictures are opaque.
            image.setPixel(x, y, qRgba(40 * band + seed * 13 % 50, 200 - 30 * band, (seed * 71) % 256,
                                       format == QImage::Format_ARGB32 ? 255 - 50 * band : 255));
        }
    return image.convertToFormat(format);
}

QByteArray png(const QImage &image) { return crafted::encode(image, "png"); }

// Takes the file by value, so the caller's bytes stay as they were and one sound file can serve
// several seeds. `at` must lie inside the file.
QByteArray flipped(QByteArray file, qsizetype at)
{
    // Exclusive-or with a non-zero mask always changes the byte, whatever it held: 0x41 becomes
    // 0x61. Overwriting with a constant could leave it the same.
    file[at] = char(file[at] ^ 0x20);
    return file;
}

// One 3 x 2 PNG for each slot, with the slot number as seed so that no two slots share a colour.
// Being far below card size, they keep the set files small and leave room to damage one slot at a
// time.
QList<QByteArray> tinyStreams()
{
    QList<QByteArray> streams;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        streams << png(stripedPicture(3, 2, s));
    return streams;
}

// The same slot-by-slot seeding at full card size, for the one set that the library writes with
// real cards.
TCardImages cardImages()
{
    TCardImages images;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        images[s].assignPixels(stripedPicture(cardWidth, cardHeight, s));
    return images;
}

// Callers pass only complete streams that came from png(), so loading is not expected to meet
// damage here.
TPNGObject pictureOf(const QByteArray &stream)
{
    TPNGObject picture;
    picture.loadFromBytes(stream, QStringLiteral("seed"));
    return picture;
}

// Sets with an extension, sound and damaged, so that the fuzzer starts
// inside the records rather than having to find a footer's CRC.
QList<SeedFile> extendedSetSeeds(const QList<QByteArray> &tiny)
{
    TCardImages images;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        images[s] = pictureOf(tiny[s]);
    // `all` fills every place: a word on each slot, and a second face with its own word on each
    // slot but 0.
    TCardSetExtras all;
    for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
        all.Words[v] = QStringLiteral("Mot %1 é").arg(v);
        if (v == 0)
            continue;
        // Seeds 21 to 29 and a 2 x 3 shape keep second faces apart from the first ones, which are
        // 3 x 2 with seeds 0 to 9.
        all.SecondFaces[v] = pictureOf(png(stripedPicture(2, 3, 20 + v)));
        all.SecondWords[v] = QString::fromUtf8("月 %1").arg(v);
    }
    TCardSetExtras few;
    few.SecondFaces[4] = all.SecondFaces[4];
    few.Words[0] = QStringLiteral("Dos");
    // The longest word counted in characters. This one lies outside the basic plane, so each copy
    // takes two UTF-16 units in the QString and four bytes in UTF-8, which tells a limit on
    // characters from one on units or bytes.
    few.SecondWords[4] = QString::fromUcs4(std::u32string(CARD_WORD_MAX, U'\U0001F319').data(), CARD_WORD_MAX);
    const QByteArray full = writtenByLibrary(images, QStringLiteral("Deux faces"), all, QStringLiteral("seed"));
    const QByteArray small = writtenByLibrary(images, QStringLiteral("Peu"), few, QStringLiteral("seed"));
    // Written without extras, this is the plain set to which the hand-made records below are
    // added.
    const QByteArray classic = writtenByLibrary(images, QStringLiteral("Peu"), QStringLiteral("seed"));
    const qsizetype smallRecords = recordsPos(small);
    const QByteArray face = record("FACE", 4, 1, few.SecondFaces[4].encoded());
    const QByteArray word = record("WORD", 0, 0, "Dos");
    QByteArray majorTwo = withRecords(classic, {word});
    // The new footer overwrites the old one in place. Its count of 1 and its length still describe
    // the single word record, so the 2 is what sets this seed apart.
    majorTwo.replace(footerPos(majorTwo), CARDS_SET_FOOTER_SIZE, footer(1, quint32(word.size()), 2));
    // All of these carry "true", the damaged ones included: a bad extension must not cost the set
    // its ordinary cards. The length seed replaces bytes 8 to 11 of a record and keeps its real
    // size, so the record claims 65535 bytes it does not have. The short tail counts nine stray
    // bytes as a second record, too few even to reach the end of a length field. The footer
    // "reaching-header" claims the size of the whole plain set, more than the bytes that stand
    // before it.
    return {
        {"extended-full", full, "true"},
        {"extended-small", small, "true"},
        {"extended-footer-crc-bad", flipped(small, footerPos(small) + 17), "true"},
        {"extended-record-crc-bad", flipped(small, smallRecords + 20), "true"},
        {"extended-major-2", majorTwo, "true"},
        {"extended-unknown-type", withRecords(classic, {record("XTRA", 3, 1, QByteArray(40, 'h')), face, word}), "true"},
        {"extended-duplicates", withRecords(classic, {face, face, word, word}), "true"},
        {"extended-word-without-face", withRecords(classic, {record("WORD", 5, 1, "Cinq")}), "true"},
        {"extended-face-not-png", withRecords(classic, {record("FACE", 2, 1, "PNG?"), record("WORD", 2, 1, "Deux")}), "true"},
        {"extended-word-bad-utf8", withRecords(classic, {record("WORD", 1, 0, "\xE6\x9C")}), "true"},
        {"extended-length-past-body", withRecords(classic, {face.left(8) + QByteArray("\xFF\xFF\0\0", 4) + face.mid(12)}),
         "true"},
        {"extended-short-tail", withBeforeTrailer(classic, word + QByteArray(9, 'q') + footer(2, quint32(word.size() + 9))),
         "true"},
        {"extended-reaching-header", withBeforeTrailer(classic, footer(0, quint32(classic.size()))), "true"},
        {"extended-footer-only", withRecords(classic, {}), "true"},
    };
}

// The data of a HIGH record: format, reserved, width, height, stream.
QByteArray highRecord(int slot, int side, const TSharpPicture &picture, QSize size = {})
{
    // Zero filling leaves the reserved byte, and any header byte not set below, at 0.
    QByteArray data(CARDS_SET_HIGH_HEADER_SIZE, '\0');
    data[0] = char(picture.Format);
    // A default QSize is invalid, so leaving `size` out states the picture's true size; passing
    // one makes the header disagree with the stream.
    const QSize said = size.isValid() ? size : picture.Size;
    // Both sizes are 16-bit little-endian at offsets 2 and 4: a width of 105 is stored as 69 00. A
    // side above 65535 would lose its high bits.
    qToLittleEndian<quint16>(quint16(said.width()), data.data() + 2);
    qToLittleEndian<quint16>(quint16(said.height()), data.data() + 4);
    return record("HIGH", slot, side, data + picture.Data);
}

// Sets with sharper versions, in both formats and at the smallest size, so
// that the fuzzer reaches the streams' checks and their decoding.
QList<SeedFile> sharpSetSeeds(const QList<QByteArray> &tiny)
{
    TCardImages images;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        images[s] = pictureOf(tiny[s]);
    const TSharpPicture drawn = encodeSharpPicture(stripedPicture(105, 168, 1), SharpFormat::Png);
    const TSharpPicture photo = encodeSharpPicture(stripedPicture(105, 168, 2), SharpFormat::Jpeg);
    TCardSetExtras extras;
    // Slot 2 needs a second face because a sharper version of that side is set below; the seed
    // "sharp-second-without-face" covers the opposite case on slot 3.
    extras.SecondFaces[2] = pictureOf(png(stripedPicture(2, 3, 22)));
    extras.Sharp[0] = drawn;
    extras.Sharp[1] = photo;
    extras.SecondSharp[2] = drawn;
    const QByteArray sharp = writtenByLibrary(images, QStringLiteral("Net"), extras, QStringLiteral("seed"));
    const QByteArray classic = writtenByLibrary(images, QStringLiteral("Net"), QStringLiteral("seed"));
    const QByteArray face = record("FACE", 2, 1, extras.SecondFaces[2].encoded());
    TSharpPicture cut = photo;
    // Only the stream loses its end. The stated size stays 105 x 168 and the record is built
    // around the shortened data, so the damage shows when the JPEG itself is examined.
    cut.Data.chop(40);
    return {
        {"sharp-drawn-photo", sharp, "true"},
        {"sharp-size-mismatch", withRecords(classic, {highRecord(0, 0, drawn, {200, 320}), highRecord(1, 0, photo)}), "true"},
        {"sharp-second-without-face", withRecords(classic, {highRecord(3, 1, drawn), face, highRecord(2, 1, photo)}), "true"},
        {"sharp-photo-cut", withRecords(classic, {highRecord(5, 0, cut)}), "true"},
        {"sharp-duplicate", withRecords(classic, {highRecord(5, 0, photo), highRecord(5, 0, drawn)}), "true"},
    };
}

} // namespace

// `valid` and `tiny` are never changed after they are made: every variant works on a copy, so the
// order of the blocks below does not matter.
QList<SeedFile> cardsSetSeeds()
{
    const QList<QByteArray> tiny = tinyStreams();
    const QByteArray valid = assembleSet(tiny, "Petit jeu");
    // Offset of the trailer's first byte. The trailer closes the file and holds the magic again,
    // the name and the ten entries.
    const qsizetype trailer = valid.size() - CARDS_SET_TRAILER_SIZE;

    // Slots 1 to 5 get other pixel formats and other shapes, while the rest stay as they were, so
    // one set mixes them all.
    QList<QByteArray> kinds = tiny;
    kinds[1] = png(stripedPicture(4, 3, 1, QImage::Format_ARGB32));
    kinds[2] = png(stripedPicture(5, 2, 2, QImage::Format_Indexed8));
    kinds[3] = png(stripedPicture(2, 6, 3, QImage::Format_Grayscale16));
    kinds[4] = png(stripedPicture(3, 3, 4, QImage::Format_RGBA64));
    kinds[5] = png(stripedPicture(8, 1, 5, QImage::Format_Mono));

    QList<QByteArray> reversed;
    QByteArray reversedEntries;
    // Whole entries are moved, slot number included, so each still names its own picture; only
    // their order in the table is turned round.
    for (int e = CARD_IMAGE_COUNT - 1; e >= 0; --e)
        reversedEntries += valid.mid(entryPos(valid, e), CARDS_SET_ENTRY_SIZE);
    QByteArray entriesReversed = valid;
    entriesReversed.replace(entryPos(valid, 0), reversedEntries.size(), reversedEntries);

    QByteArray sameData = valid;
    // Each entry keeps its own slot number but takes entry 0's size and offset. The other nine
    // pictures remain in the file with nothing pointing at them.
    for (int e = 1; e < CARD_IMAGE_COUNT; ++e)
        sameData = withEntry(sameData, e, e, entryField(valid, 0, 4), entryField(valid, 0, 8));

    // 8 bytes of magic, 32 of data and a 160-byte trailer make 200. Size 0xFFFFFFF0 plus offset 8
    // is 0xFFFFFFF8, which still fits in 32 bits, so this tests a huge size without the wrap that
    // another seed covers.
    const QByteArray twoHundred = withEntry(bareSet(QByteArray(32, 'x'), "Petit"), 0, 0, 0xFFFFFFF0u, 8);

    QList<QByteArray> huge = tiny;
    // Only the claimed size changes; the compressed data is still that of a 3 x 2 picture.
    huge[4] = pngClaimingSize(tiny[4], {60000, 60000});
    QList<QByteArray> truncated = tiny;
    truncated[7] = tiny[7].left(tiny[7].size() / 2);
    QList<QByteArray> badCrc = tiny;
    badCrc[2] = breakLastByteOf(tiny[2], "IDAT");
    QList<QByteArray> jpeg = tiny;
    jpeg[5] = crafted::encode(stripedPicture(4, 4, 5), "jpeg");

    // Ten entries naming one small stream of 5000 x 6000 pixels: 30 KB of
    // file that would make the reader hold over a gigabyte of pixels.
    const QByteArray bomb = blankPng(5000, 6000);
    // The set is first assembled with empty streams, then the shared one is inserted right after
    // the header. That moves the rest of the file, but every entry is rewritten afterwards with
    // the header's size as its offset. Each decoded picture takes 5000 x 6000 x 4 bytes, or 120
    // MB, and ten of them 1.2 GB.
    QByteArray tenBombs = assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, QByteArray()), "Bombe");
    tenBombs.insert(CARDS_SET_HEADER_SIZE, bomb);
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        tenBombs = withEntry(tenBombs, e, e, quint32(bomb.size()), CARDS_SET_HEADER_SIZE);

    // Ten entries naming one 200 KB range: a picture and its zero padding.
    QByteArray tenShare = assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, QByteArray()), "Partage");
    // The entries' sizes add up to over 2 MB although the file holds the 200 KB only once, so a
    // check on their sum would see far more than the file's length.
    const QByteArray padded = tiny[0] + QByteArray(200 * 1024, '\0');
    tenShare.insert(CARDS_SET_HEADER_SIZE, padded);
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        tenShare = withEntry(tenShare, e, e, quint32(padded.size()), CARDS_SET_HEADER_SIZE);

    // An entry one byte larger than any card may be, all of it in the file.
    QList<QByteArray> oversized = tiny;
    // The padding is worked out from the picture's own length, so that the entry comes to the
    // limit plus one exactly.
    oversized[6] = tiny[6] + QByteArray(qsizetype(maxCardsSetEntrySize) + 1 - tiny[6].size(), '\0');

    QList<QByteArray> tail = tiny;
    tail[3] = tiny[3] + QByteArray(1000, 'x');
    QByteArray gap = valid;
    // Inserted after all the picture data, so the entries' offsets still hold and only the trailer
    // moves.
    gap.insert(trailer, QByteArray(500, '\x7F'));

    // Compressed data going on after the rows: within the limit, and far
    // past it (64 KB holding 60 MB of zeros); one accepted stream under ten
    // sizes; pictures carrying what a written set may not.
    QList<QByteArray> stalling = tiny;
    stalling[2] = pngStallingAfterRows(7, 5, 64 * 1024);
    QList<QByteArray> zeros = tiny;
    zeros[8] = pngStallingAfterRows(7, 5, 8 * 1024);
    QByteArray tenSizes = assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, QByteArray()), "Tailles");
    // Nine zeros follow the picture because entry e claims e bytes more than it: entry 0 ends with
    // the picture and entry 9 with the last zero. No two entries have the same range, which
    // defeats recognising a repeat by offset and size together.
    tenSizes.insert(CARDS_SET_HEADER_SIZE, tiny[1] + QByteArray(CARD_IMAGE_COUNT - 1, '\0'));
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        tenSizes = withEntry(tenSizes, e, e, quint32(tiny[1].size() + e), CARDS_SET_HEADER_SIZE);
    QList<QByteArray> extras = tiny;
    extras[0] = withChunks(tiny[0], zTXtBomb(1'000'000) + pngChunk("gAMA", QByteArray("\0\0\xB1\x8F", 4)));
    // The added IDAT follows the real picture data and its bytes do not continue that stream; a
    // text chunk comes after it.
    extras[5] = withChunksBeforeIend(tiny[5], pngChunk("IDAT", QByteArray(20, 'x')) + tEXt(30));
    extras[6] = interlacedPng(stripedPicture(9, 6, 6, QImage::Format_ARGB32));

    QByteArray nameTooLong = valid;
    // The name's length byte comes right after the trailer's magic. It now says 255, though the
    // longest name among these seeds has 31 bytes.
    nameTooLong[trailer + CARDS_SET_HEADER_SIZE] = char(255);

    // A broken magic goes with "false", while bad entries behind a good magic go with an
    // exception. "data-past-end" adds the file's size to the entry's own, so it overruns from any
    // offset. In "offset-plus-size-wraps", 0xFFFFFFFF + 0x20 is 0x1F in 32 bits, which would look
    // like a range inside the file. "data-is-trailer" stays within the file but names bytes that
    // are no picture.
    return QList<SeedFile>{
        {"valid-tiny", valid, "true"},
        {"valid-cards-written",
         writtenByLibrary(cardImages(), QString::fromUtf8("Jeu é è à ç œ €"), QStringLiteral("seed")), "true"},
        {"valid-picture-kinds", assembleSet(kinds, "Sortes"), "true"},
        {"name-31", assembleSet(tiny, QByteArray(31, '\xE9')), "true"},
        {"name-length-255", nameTooLong, "true"},
        {"header-magic-bad", flipped(valid, 1), "false"},
        {"trailer-magic-bad", flipped(valid, trailer + 2), "false"},
        {"trailer-magic-last-byte", flipped(valid, trailer + 7), "false"},
        {"entries-reversed", entriesReversed, "true"},
        {"index-duplicated", withIndex(valid, 5, 3), "true"},
        {"index-10", withIndex(valid, 4, 10), "ERangeError"},
        {"index-255", withIndex(valid, 9, 255), "ERangeError"},
        {"data-past-end", withEntry(valid, 6, 6, entryField(valid, 6, 4) + quint32(valid.size()),
                                    entryField(valid, 6, 8)), "EReadError"},
        {"offset-past-end", withEntry(valid, 1, 1, 16, 0xFFFFFFF0u), "EReadError"},
        {"offset-plus-size-wraps", withEntry(valid, 2, 2, 0xFFFFFFFFu, 0x20u), "EReadError"},
        {"size-huge-200-bytes", twoHundred, "EReadError"},
        {"size-zero", withEntry(valid, 3, 3, 0, entryField(valid, 3, 8)), "EDecodeError"},
        {"data-is-trailer", withEntry(valid, 0, 0, CARDS_SET_TRAILER_SIZE, quint32(trailer)), "EDecodeError"},
        {"all-entries-same-data", sameData, "true"},
        {"empty", QByteArray(), "EReadError"},
        {"five-bytes", magic().left(5), "EReadError"},
        {"magic-only", magic(), "false"},
        {"magic-100-bytes", magic() + QByteArray(92, '\0'), "false"},
        {"magic-168-bytes", magic() + magic() + QByteArray(CARDS_SET_TRAILER_SIZE - 8, '\0'), "EDecodeError"},
        {"png-60000x60000", assembleSet(huge, "Enorme"), "EDecodeError"},
        {"png-truncated", assembleSet(truncated, "Coupe"), "EDecodeError"},
        {"png-5000x6000-ten-times", tenBombs, "EDecodeError"},
        {"png-bad-crc", assembleSet(badCrc, "Somme"), ""},
        {"jpeg-in-slot", assembleSet(jpeg, "Melange"), "EDecodeError"},
        {"ten-entries-one-200k-range", tenShare, "true"},
        {"entry-over-the-limit", assembleSet(oversized, "Trop gros"), "ERangeError"},
        {"png-tail-after-iend", assembleSet(tail, "Queue"), "true"},
        {"gap-before-trailer", gap, "true"},
        {"bytes-after-trailer", valid + QByteArray(7, '\0'), "false"},
        {"png-stalling-after-rows", assembleSet(stalling, "Lent"), "EDecodeError"},
        {"png-zeros-after-rows", assembleSet(zeros, "Zeros"), "true"},
        {"one-stream-ten-sizes", tenSizes, "true"},
        {"png-extra-chunks-and-interlaced", assembleSet(extras, "Extras"), "true"},
    } + extendedSetSeeds(tiny) + sharpSetSeeds(tiny);
}

// Names here end in a file extension, unlike those of the sets, and "jpeg-as-png.png" has one that
// contradicts its content.
QList<SeedFile> pictureSeeds()
{
    const QImage card = stripedPicture(cardWidth, cardHeight, 3);
    const QByteArray cardPng = png(card);
    const QByteArray cardJpeg = crafted::encode(card, "jpeg");
    const QByteArray cardBmp = crafted::encode(card, "bmp");
    // Two compressed texts of 30 million bytes each and a plain one, around a picture that is
    // otherwise sound.
    const QByteArray textBombs = crafted::withChunks(
        cardPng, crafted::zTXtBomb(30'000'000) + crafted::zTXtBomb(30'000'000) + crafted::tEXt(200));
    // Every pixel is the same grey, which differs from the colour declared transparent in the seed
    // that uses it, so no pixel matches that colour.
    const QList<crafted::Rgb16> grey16(cardWidth * cardHeight, crafted::Rgb16{0x9E9E, 0x9E9E, 0x9E9E});
    const QByteArray rle = crafted::bmpRle8({cardWidth, cardHeight}, 20, qRgb(250, 220, 30), qRgb(40, 120, 200));
    // Sound pictures of the wrong size go with "false", broken streams mostly with "EDecodeError".
    // The cuts are measured: a PNG's closing IEND chunk is 12 bytes, so removing 12 takes just
    // that, and removing 20 also reaches 8 bytes into the chunk before it. A JPEG's end marker is
    // 2 bytes. The BMP loses 100 x 3 x 5 = 1500 bytes, five rows at three bytes a pixel.
    return {
        {"png-100x160.png", cardPng, "true"},
        {"png-100x160-alpha.png", png(stripedPicture(cardWidth, cardHeight, 4, QImage::Format_ARGB32)), "true"},
        {"png-100x160-palette.png", png(stripedPicture(cardWidth, cardHeight, 5, QImage::Format_Indexed8)), "true"},
        {"png-100x160-gray16.png", png(stripedPicture(cardWidth, cardHeight, 6, QImage::Format_Grayscale16)), "true"},
        {"bmp-100x160.bmp", cardBmp, "true"},
        {"bmp-100x160-palette.bmp", crafted::encode(card.convertToFormat(QImage::Format_Indexed8), "bmp"), "true"},
        {"bmp-100x160-mono.bmp", crafted::encode(card.convertToFormat(QImage::Format_Mono), "bmp"), "true"},
        {"bmp-3x2.bmp", crafted::encode(stripedPicture(3, 2, 11), "bmp"), "false"},
        {"jpeg-100x160.jpg", cardJpeg, "true"},
        {"png-160x100.png", png(stripedPicture(cardHeight, cardWidth, 7)), "false"},
        {"bmp-101x160.bmp", crafted::encode(stripedPicture(cardWidth + 1, cardHeight, 8), "bmp"), "false"},
        {"jpeg-100x161.jpeg", crafted::encode(stripedPicture(cardWidth, cardHeight + 1, 9), "jpeg"), "false"},
        {"png-1x1.png", png(stripedPicture(1, 1, 10)), "false"},
        {"png-60000x60000.png", pngClaimingSize(cardPng, {60000, 60000}), "false"},
        {"jpeg-60000x60000.jpg", jpegClaimingSize(cardJpeg, 60000, 60000), "false"},
        {"bmp-60000x60000.bmp", bmpClaimingSize(cardBmp, 60000, 60000), ""},
        {"jpeg-as-png.png", cardJpeg, "EDecodeError"},
        {"png-truncated.png", cardPng.left(cardPng.size() / 2), ""},
        {"empty.png", QByteArray(), "EDecodeError"},
        {"png-cut-in-idat.png", cardPng.chopped(20), "EDecodeError"},
        {"png-no-iend.png", cardPng.chopped(12), "EDecodeError"},
        {"png-text-chunks.png", textBombs, "true"},
        {"png-texts-over-budget.png", crafted::withChunks(cardPng, crafted::tEXt(maxPngAncillaryBytes)),
         "EDecodeError"},
        {"png-trailing-bytes.png", cardPng + QByteArray(4096, '\x5A'), "true"},
        {"png-trailing-picture.png", cardPng + cardPng, "true"},
        {"png-16bit-transparent-colour.png",
         crafted::png16WithTransparentColour(cardWidth, grey16, {0x1234, 0x5678, 0x9ABC}), "true"},
        {"bmp-truncated.bmp", cardBmp.chopped(cardWidth * 3 * 5), "EDecodeError"},
        {"bmp-v5-alpha.bmp", crafted::bmpWithAlpha(stripedPicture(cardWidth, cardHeight, 12, QImage::Format_ARGB32)),
         "true"},
        {"bmp-top-down.bmp", crafted::bmpTopDown(card), "true"},
        {"bmp-rle8.bmp", rle, "true"},
        {"bmp-rle8-truncated.bmp", rle.left(rle.size() / 2), "EDecodeError"},
        {"jpeg-truncated.jpg", cardJpeg.left(cardJpeg.size() * 2 / 3), "EDecodeError"},
        {"jpeg-no-end-marker.jpg", cardJpeg.chopped(2), "EDecodeError"},
        {"png-stalling-after-rows.png", crafted::pngStallingAfterRows(cardWidth, cardHeight, 64 * 1024),
         "EDecodeError"},
        {"png-zeros-after-rows.png", crafted::pngStallingAfterRows(cardWidth, cardHeight, 8 * 1024), "true"},
        {"png-twenty-ztxt.png", crafted::withChunks(cardPng, crafted::zTXtBomb(1'000'000).repeated(20)), "true"},
        {"png-colour-chunks.png",
         crafted::withChunks(cardPng, crafted::pngChunk("gAMA", QByteArray("\0\0\xB1\x8F", 4))
                                          + crafted::pngChunk("sRGB", QByteArray(1, '\0'))),
         "true"},
        {"png-data-after-stream.png",
         crafted::withChunksBeforeIend(cardPng, crafted::pngChunk("IDAT", QByteArray(50, 'x'))), "true"},
        {"png-interlaced.png", crafted::interlacedPng(stripedPicture(cardWidth, cardHeight, 13, QImage::Format_ARGB32)),
         "true"},
    };
}

} // namespace reliability
