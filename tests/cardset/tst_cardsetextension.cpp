#include "cardsetbytes.h"
#include "classicreader.h"
#include "fixtures.h"
#include "outcomes.h"
#include "sharppicture.h"
#include "zdkapi.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(TCardSetExtras)

namespace {

const QString SetName = QStringLiteral("Jeu à deux faces");
const QString Origin = QStringLiteral("deux-faces.zdk");

// Second faces are told from the first ones by their seeds.
constexpr int SecondFaceSeeds = 20;

TPNGObject secondFace(int value)
{
    TPNGObject picture;
    picture.assignPixels(fixtures::cardPicture(SecondFaceSeeds + value));
    return picture;
}

// Words in several scripts, the last ones at the 40 code points a word may
// hold, some of them outside the Basic Multilingual Plane.
const std::array<QString, CARD_IMAGE_COUNT> ManyWords = {
    QStringLiteral("Dos étoilé"),
    QStringLiteral("Soleil"),
    QStringLiteral("太陽"),
    QStringLiteral("Луна"),
    QStringLiteral("نجمة"),
    QStringLiteral("Ἥλιος"),
    QStringLiteral("तारा"),
    QString(CARD_WORD_MAX, QChar(u'é')),
    QString::fromUcs4(std::u32string(CARD_WORD_MAX, U'\U0001F319').data(), CARD_WORD_MAX),
    QStringLiteral("Neuf"),
};

TCardSetExtras fullExtras()
{
    TCardSetExtras extras;
    for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
        extras.Words[v] = ManyWords[size_t(v)];
        if (v == 0)
            continue;
        extras.SecondFaces[v] = secondFace(v);
        extras.SecondWords[v] = QStringLiteral("Revers %1").arg(v);
    }
    return extras;
}

// A sharper version in the colour of `seed`, with a mark in one corner so
// that its pixels are not all alike.
TSharpPicture sharpPicture(int seed, SharpFormat format, QSize size = {160, 256})
{
    QImage image = fixtures::cardPicture(seed, size);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return encodeSharpPicture(image, format);
}

// Every place holds a sharper version, in both formats.
TCardSetExtras fullExtrasWithSharpVersions()
{
    TCardSetExtras extras = fullExtras();
    for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
        extras.Sharp[v] = sharpPicture(v, v % 2 ? SharpFormat::Jpeg : SharpFormat::Png, {105, 168});
        if (v > 0)
            extras.SecondSharp[v] = sharpPicture(SecondFaceSeeds + v, SharpFormat::Png, {105, 168});
    }
    return extras;
}

// The set the damaged rows start from: second faces for 2 and 3, a word for
// the back, for card 3 and for both second faces, sharper versions of the
// back and of the second face of 3. Written as FACE 2, FACE 3, WORD 0/0,
// WORD 2/1, WORD 3/0, WORD 3/1, HIGH 0/0, HIGH 3/1.
TCardSetExtras smallExtras()
{
    TCardSetExtras extras;
    extras.SecondFaces[2] = secondFace(2);
    extras.SecondFaces[3] = secondFace(3);
    extras.Words[0] = QStringLiteral("Dos");
    extras.Words[3] = QStringLiteral("Trois");
    extras.SecondWords[2] = QStringLiteral("Deux bis");
    extras.SecondWords[3] = QStringLiteral("Trois bis");
    extras.Sharp[0] = sharpPicture(0, SharpFormat::Jpeg);
    extras.SecondSharp[3] = sharpPicture(SecondFaceSeeds + 3, SharpFormat::Png);
    return extras;
}

constexpr int SmallRecordCount = 8;

const TCardImages &classicImages()
{
    static const TCardImages images = fixtures::distinctCardImages(0);
    return images;
}

QByteArray written(const TCardSetExtras &extras)
{
    return crafted::writtenByLibrary(classicImages(), SetName, extras, Origin);
}

QByteArray classicFile()
{
    static const QByteArray bytes = crafted::writtenByLibrary(classicImages(), SetName, Origin);
    return bytes;
}

struct Read {
    QString kind;
    QString message;
    TCardImages images = fixtures::distinctCardImages(100);
    QString name = QStringLiteral("avant");
    TCardSetExtras extras;
    QStringList dropped;
};

// Reads through the extension's reader over a buffer; extras and dropped
// start with something in them, so that "untouched" shows.
Read readExtended(const QByteArray &file, const TCardSetExtras &before = {})
{
    Read r;
    r.extras = before;
    r.extras.Words[5] = QStringLiteral("d'avant");
    r.dropped << QStringLiteral("d'avant");
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const outcomes::Outcome o = outcomes::of(
        [&] { return readCardsSet(buffer, r.images, r.name, r.extras, r.dropped, Origin); });
    r.kind = o.kind;
    r.message = o.message;
    return r;
}

// "slot/side" for every word the extras hold, slot order.
QStringList wordKeys(const TCardSetExtras &extras)
{
    QStringList keys;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            if (!extras.word(slot, side).isEmpty())
                keys << QStringLiteral("%1/%2").arg(slot).arg(int(side));
        }
    }
    return keys;
}

QStringList sharpKeys(const TCardSetExtras &extras)
{
    QStringList keys;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        for (CardSide side : {CardSide::First, CardSide::Second}) {
            if (!extras.sharp(slot, side).isEmpty())
                keys << QStringLiteral("%1/%2").arg(slot).arg(int(side));
        }
    }
    return keys;
}

QList<int> faceValues(const TCardSetExtras &extras)
{
    QList<int> values;
    for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
        if (extras.hasSecondFace(v))
            values << v;
    }
    return values;
}

void compareWithClassicImages(const TCardImages &images)
{
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        QCOMPARE(images[s].encoded(), classicImages()[s].encoded());
        QCOMPARE(images[s].image(), classicImages()[s].image());
    }
}

QByteArray withByteFlipped(QByteArray file, qsizetype at)
{
    file[at] = char(file[at] ^ 0x01);
    return file;
}

// The records of smallExtras() as the library writes them, and their
// positions, found by walking the lengths.
QList<qsizetype> recordStarts(const QByteArray &file)
{
    QList<qsizetype> starts;
    for (qsizetype pos = crafted::recordsPos(file); pos < crafted::footerPos(file);
         pos += CARDS_SET_RECORD_HEADER_SIZE + CARDS_SET_RECORD_CRC_SIZE
             + qFromLittleEndian<quint32>(file.constData() + pos + 8))
        starts << pos;
    return starts;
}

QByteArray smallSet()
{
    static const QByteArray bytes = written(smallExtras());
    return bytes;
}

QByteArray smallRecord(int i)
{
    const QByteArray file = smallSet();
    const QList<qsizetype> starts = recordStarts(file);
    const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : crafted::footerPos(file);
    return file.mid(starts[i], end - starts[i]);
}

QList<QByteArray> smallRecords()
{
    QList<QByteArray> records;
    for (int i = 0; i < SmallRecordCount; ++i)
        records << smallRecord(i);
    return records;
}

// The classic set with these records and a footer that counts them.
QByteArray classicWith(const QList<QByteArray> &records)
{
    return crafted::withRecords(classicFile(), records);
}

QByteArray withFooter(const QByteArray &file, int count, quint32 length, int major = 1, int minor = 0)
{
    QByteArray changed = file;
    return changed.replace(crafted::footerPos(file), CARDS_SET_FOOTER_SIZE,
                           crafted::footer(count, length, major, minor));
}

quint32 bodyLength(const QByteArray &file)
{
    return qFromLittleEndian<quint32>(file.constData() + crafted::footerPos(file) + 12);
}

QByteArray wordRecord(int slot, int side, const QByteArray &utf8)
{
    return crafted::record("WORD", slot, side, utf8);
}

// A HIGH record laid out by hand: format, reserved, width, height, stream.
QByteArray highRecord(int slot, int side, int format, QSize size, const QByteArray &stream)
{
    QByteArray data(CARDS_SET_HIGH_HEADER_SIZE, '\0');
    data[0] = char(format);
    qToLittleEndian<quint16>(quint16(size.width()), data.data() + 2);
    qToLittleEndian<quint16>(quint16(size.height()), data.data() + 4);
    return crafted::record("HIGH", slot, side, data + stream);
}

QByteArray highRecord(int slot, int side, const TSharpPicture &picture)
{
    return highRecord(slot, side, int(picture.Format), picture.Size, picture.Data);
}

quint8 minorOf(const QByteArray &file)
{
    return quint8(file[crafted::footerPos(file) + 9]);
}

} // namespace

class TestCardSetExtension : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void setWithoutExtrasIsWrittenAsBefore();
    void resavedExtendedSetIsByteIdentical();
    void classicReadingOfExtendedSets_data();
    void classicReadingOfExtendedSets();

    void damagedExtension_data();
    void damagedExtension();
    void outputsUntouchedWhenTheSetFails_data();
    void outputsUntouchedWhenTheSetFails();
    void extrasAreReplacedWhole_data();
    void extrasAreReplacedWhole();

    void saveRefuses_data();
    void saveRefuses();
    void validWords_data();
    void validWords();
};

void TestCardSetExtension::roundTrip_data()
{
    QTest::addColumn<TCardSetExtras>("extras");

    QTest::newRow("nine second faces, nineteen words") << fullExtras();
    QTest::newRow("small") << smallExtras();
    TCardSetExtras words;
    words.Words = ManyWords;
    QTest::newRow("words only") << words;
    TCardSetExtras face;
    face.SecondFaces[9] = secondFace(9);
    QTest::newRow("one second face") << face;
    TCardSetExtras back;
    back.Words[0] = QStringLiteral("Dos");
    QTest::newRow("the back's word alone") << back;
    QTest::newRow("sharper versions everywhere") << fullExtrasWithSharpVersions();
    TCardSetExtras sharpOnly;
    sharpOnly.Sharp[4] = sharpPicture(4, SharpFormat::Jpeg, sharpPictureMaxSize);
    QTest::newRow("one sharper version alone") << sharpOnly;
}

void TestCardSetExtension::roundTrip()
{
    QFETCH(TCardSetExtras, extras);

    const Read r = readExtended(written(extras));
    QCOMPARE(r.kind, QStringLiteral("true"));
    QCOMPARE(r.dropped, QStringList());
    QCOMPARE(r.name, SetName);
    compareWithClassicImages(r.images);
    QCOMPARE(faceValues(r.extras), faceValues(extras));
    QCOMPARE(wordKeys(r.extras), wordKeys(extras));
    QCOMPARE(sharpKeys(r.extras), sharpKeys(extras));
    QVERIFY(r.extras == extras);
    // Version 1.0 readers could read it all: 1.1 only where a HIGH is.
    QCOMPARE(minorOf(written(extras)), quint8(extras.hasSharp() ? 1 : 0));
    for (int v = 1; v < CARD_IMAGE_COUNT; ++v) {
        if (extras.hasSecondFace(v))
            QCOMPARE(r.extras.SecondFaces[v].image().pixel(50, 80), fixtures::cardPicture(SecondFaceSeeds + v).pixel(50, 80));
    }
}

void TestCardSetExtension::setWithoutExtrasIsWrittenAsBefore()
{
    QCOMPARE(written(TCardSetExtras()), classicFile());
    QVERIFY(!classicFile().contains(QByteArray(CARDS_SET_EXTENSION_MAGIC.data(), 8)));

    // Read through the extension's reader, a classic set has no extras and
    // drops nothing.
    const Read r = readExtended(classicFile());
    QCOMPARE(r.kind, QStringLiteral("true"));
    QVERIFY(r.extras.isEmpty());
    QCOMPARE(r.dropped, QStringList());

    // And through the files, the same bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("classique.zdk"));
    QVERIFY(SaveCardsSet(path, classicImages(), SetName, TCardSetExtras()));
    QCOMPARE(fixtures::fileBytes(path), crafted::writtenByLibrary(classicImages(), SetName, path));
}

void TestCardSetExtension::resavedExtendedSetIsByteIdentical()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("premier.zdk"));
    const QString second = dir.filePath(QStringLiteral("second.zdk"));
    QVERIFY(SaveCardsSet(first, classicImages(), SetName, fullExtrasWithSharpVersions()));

    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    QVERIFY(LoadCardsSet(first, images, name, extras, dropped));
    QCOMPARE(dropped, QStringList());
    QVERIFY(SaveCardsSet(second, images, name, extras));
    QCOMPARE(fixtures::fileBytes(second), fixtures::fileBytes(first));
    QCOMPARE(fixtures::fileBytes(first), written(fullExtrasWithSharpVersions()));
}

void TestCardSetExtension::classicReadingOfExtendedSets_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("nine second faces, nineteen words") << written(fullExtras());
    QTest::newRow("small") << smallSet();
    TCardSetExtras words;
    words.Words = ManyWords;
    QTest::newRow("words only") << written(words);
    QTest::newRow("sharper versions everywhere") << written(fullExtrasWithSharpVersions());
    QTest::newRow("a later version's record") << classicWith({smallRecord(0), crafted::record("XTRA", 2, 1, QByteArray(300, 'x'))});
}

// What a reader that knows only the classic layout finds in an extended set
// is the classic set inside it: the back, the nine first faces and the name.
void TestCardSetExtension::classicReadingOfExtendedSets()
{
    QFETCH(QByteArray, file);

    const std::optional<classic::ClassicSet> set = classic::readClassicSet(file);
    QVERIFY(set.has_value());
    QCOMPARE(set->name, QByteArray("Jeu \xE0 deux faces"));
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        QCOMPARE(set->streams[s], classicImages()[s].encoded());
        QCOMPARE(set->pictures[s].convertToFormat(QImage::Format_RGB32), classicImages()[s].image());
    }

    // The library's own classic reader, too, sees nothing else.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    TCardImages images;
    QString name;
    QVERIFY(readCardsSet(buffer, images, name, Origin));
    QCOMPARE(name, SetName);
    compareWithClassicImages(images);
}

void TestCardSetExtension::damagedExtension_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("faces");     // second faces that survive
    QTest::addColumn<QStringList>("words");    // words that survive, "slot/side"
    QTest::addColumn<QString>("dropped");      // a phrase of what `dropped` says; empty: says nothing
    QTest::addColumn<QStringList>("sharps");   // sharper versions that survive, "slot/side"

    const QByteArray small = smallSet();
    const QList<qsizetype> at = recordStarts(small);
    const QList<int> bothFaces{2, 3};
    const QStringList allWords{"0/0", "2/1", "3/0", "3/1"};
    const QStringList bothSharps{"0/0", "3/1"};
    const QList<QByteArray> records = smallRecords();
    const auto recordsWith = [&](int i, const QByteArray &replacement) {
        QList<QByteArray> changed = records;
        changed[i] = replacement;
        return classicWith(changed);
    };

    QTest::newRow("intact") << small << bothFaces << allWords << QString() << bothSharps;
    QTest::newRow("no extension, bytes before the trailer")
        << crafted::withBeforeTrailer(classicFile(), QByteArray(64, 'z')) << QList<int>() << QStringList() << QString() << QStringList();
    QTest::newRow("empty extension") << classicWith({}) << QList<int>() << QStringList() << QString() << QStringList();

    // The footer itself.
    QTest::newRow("bad footer CRC") << withByteFlipped(small, crafted::footerPos(small) + 16) << QList<int>()
                                    << QStringList() << QStringLiteral("l'extension (secondes faces et mots des cartes) : sa fin est abîmée") << QStringList();
    QTest::newRow("unknown major") << withFooter(small, SmallRecordCount, bodyLength(small), 2, 0) << QList<int>() << QStringList()
                                   << QStringLiteral("elle est de version 2.0, que ce programme ne sait pas lire") << QStringList();
    QTest::newRow("count above 256") << withFooter(small, 300, bodyLength(small)) << QList<int>() << QStringList()
                                     << QStringLiteral("elle annonce 300 blocs, plus que les 256 permis") << QStringList();
    QTest::newRow("count mismatch") << withFooter(small, 7, bodyLength(small)) << bothFaces << allWords
                                    << QStringLiteral("l'extension annonce 7 blocs mais en contient 8") << bothSharps;
    QTest::newRow("length above the bound") << withFooter(small, SmallRecordCount, maxCardsSetExtensionSize + 1) << QList<int>()
                                            << QStringList() << QStringLiteral("plus que les 67108864 permis") << QStringList();
    QTest::newRow("overlap with the header")
        << withFooter(small, SmallRecordCount, quint32(crafted::footerPos(small) - CARDS_SET_HEADER_SIZE + 1)) << QList<int>()
        << QStringList() << QStringLiteral("elle empiéterait sur l'en-tête") << QStringList();
    QTest::newRow("body cut short: records begin inside a picture")
        << QByteArray(small).remove(at[5], 9) << QList<int>() << QStringList()
        << QStringLiteral("elle chevauche l'image de l'entrée 9") << QStringList();
    QTest::newRow("last picture's entry reaching over the extension")
        << crafted::withEntry(small, 9, 9, crafted::entryField(small, 9, 4) + bodyLength(small) + 20,
                              crafted::entryField(small, 9, 8))
        << QList<int>() << QStringList() << QStringLiteral("elle chevauche l'image de l'entrée 9") << QStringList();

    // Record by record.
    QTest::newRow("bad CRC on a FACE")
        << withByteFlipped(small, at[1] + 40) << QList<int>{2} << QStringList{"0/0", "2/1", "3/0"}
        << QStringLiteral("on ignore la seconde face de la carte 3 : sa somme de contrôle est fausse") << QStringList{"0/0"};
    QTest::newRow("bad CRC on a WORD")
        << withByteFlipped(small, at[4] + 12) << bothFaces << QStringList{"0/0", "2/1", "3/1"}
        << QStringLiteral("on ignore le mot de la carte 3 : sa somme de contrôle est fausse") << bothSharps;
    QTest::newRow("second face's word goes with its face")
        << withByteFlipped(small, at[1] + 40) << QList<int>{2} << QStringList{"0/0", "2/1", "3/0"}
        << QStringLiteral("on ignore le mot de la seconde face de la carte 3 : cette carte n'a pas de seconde face") << QStringList{"0/0"};
    QTest::newRow("length past the body")
        << [&] {
               QByteArray file = small;
               qToLittleEndian<quint32>(bodyLength(small), file.data() + at[1] + 8);
               return file;
           }()
        << QList<int>{2} << QStringList() << QStringLiteral("on ignore la seconde face de la carte 3 et la suite de l'extension") << QStringList();
    QTest::newRow("tail too short for a record")
        << classicWith(records + QList<QByteArray>{QByteArray(15, 'q')}) << bothFaces << allWords
        << QStringLiteral("la fin de l'extension (15 octets) : elle est trop courte pour un bloc") << bothSharps;
    QTest::newRow("unknown type skipped")
        << crafted::withRecords(classicFile(), records + QList<QByteArray>{crafted::record("XTRA", 3, 1, "?")})
        << bothFaces << allWords
        << QStringLiteral("on ignore un bloc de type inconnu (« XTRA ») : ce programme ne le connaît pas et ne le gardera "
                          "pas si le set est enregistré de nouveau") << bothSharps;
    // More than this version writes: walked on the file, record by record.
    QTest::newRow("unknown type larger than nine faces")
        << crafted::withRecords(classicFile(), QList<QByteArray>{crafted::record("XTRA", 3, 1, QByteArray(10 << 20, 'h'))} + records)
        << bothFaces << allWords << QStringLiteral("on ignore un bloc de type inconnu (« XTRA »)") << bothSharps;
    QTest::newRow("unknown type in a later minor version")
        << [&] {
               const QList<QByteArray> later = records + QList<QByteArray>{crafted::record("XTRA", 3, 1, "?"), crafted::record("XTRA", 2, 1, "!")};
               const QByteArray file = classicWith(later);
               return withFooter(file, SmallRecordCount + 2, bodyLength(file), 1, 2);
           }()
        << bothFaces << allWords
        << QStringLiteral("2 blocs de type inconnu (« XTRA ») : ils viennent d'une version plus récente du format (1.2)") << bothSharps;
    QTest::newRow("duplicate record keeps the first")
        << classicWith(records + QList<QByteArray>{wordRecord(0, 0, "Autre dos")}) << bothFaces << allWords
        << QStringLiteral("on ignore le mot du dos : seul son premier exemplaire compte") << bothSharps;
    QTest::newRow("second face's word without its face")
        << classicWith(records + QList<QByteArray>{wordRecord(4, 1, "Quatre bis")}) << bothFaces << allWords
        << QStringLiteral("on ignore le mot de la seconde face de la carte 4 : cette carte n'a pas de seconde face") << bothSharps;
    QTest::newRow("undecodable FACE")
        << recordsWith(0, crafted::record("FACE", 2, 1, "pas une image PNG")) << QList<int>{3}
        << QStringList{"0/0", "3/0", "3/1"} << QStringLiteral("on ignore la seconde face de la carte 2 : son image PNG est illisible") << bothSharps;
    QTest::newRow("FACE of the back")
        << classicWith(records + QList<QByteArray>{crafted::record("FACE", 0, 1, smallRecord(0).mid(12, smallRecord(0).size() - 16))})
        << bothFaces << allWords << QStringLiteral("un bloc « FACE » (case 0, côté 1) : seules les cartes 1 à 9 ont une seconde face") << bothSharps;
    QTest::newRow("FACE larger than an entry")
        << recordsWith(0, crafted::record("FACE", 2, 1, QByteArray(qsizetype(maxCardsSetEntrySize) + 1, '\0')))
        << QList<int>{3} << QStringList{"0/0", "3/0", "3/1"}
        << QStringLiteral("la seconde face de la carte 2 : ses données font 1048577 octets, plus que les 1048576 permis") << bothSharps;
    QTest::newRow("WORD on side 2") << classicWith(records + QList<QByteArray>{wordRecord(5, 2, "Cinq")}) << bothFaces
                                    << allWords << QStringLiteral("« WORD » (case 5, côté 2) : il n'y a pas d'image à cette place") << bothSharps;
    QTest::newRow("WORD of slot 10") << classicWith(records + QList<QByteArray>{wordRecord(10, 0, "Dix")}) << bothFaces
                                     << allWords << QStringLiteral("« WORD » (case 10, côté 0)") << bothSharps;
    QTest::newRow("word too long")
        << recordsWith(4, wordRecord(3, 0, QString(CARD_WORD_MAX + 1, QChar(u'é')).toUtf8())) << bothFaces
        << QStringList{"0/0", "2/1", "3/1"} << QStringLiteral("le mot de la carte 3 : il a 41 caractères, plus que les 40 permis") << bothSharps;
    QTest::newRow("word longer than 160 bytes")
        << recordsWith(4, wordRecord(3, 0, QByteArray(CARD_WORD_MAX_BYTES + 1, 'a'))) << bothFaces
        << QStringList{"0/0", "2/1", "3/1"} << QStringLiteral("ses données font 161 octets, plus que les 160 permis") << bothSharps;
    QTest::newRow("invalid UTF-8") << recordsWith(4, wordRecord(3, 0, "Tr\xC3\x28is")) << bothFaces
                                   << QStringList{"0/0", "2/1", "3/1"}
                                   << QStringLiteral("le mot de la carte 3 : ce n'est pas un texte UTF-8 valable") << bothSharps;
    QTest::newRow("overlong UTF-8") << recordsWith(4, wordRecord(3, 0, "\xC0\xAFTrois")) << bothFaces
                                    << QStringList{"0/0", "2/1", "3/1"} << QStringLiteral("UTF-8 valable") << bothSharps;
    QTest::newRow("control character in a word") << recordsWith(4, wordRecord(3, 0, "Tr\nois")) << bothFaces
                                                 << QStringList{"0/0", "2/1", "3/1"}
                                                 << QStringLiteral("le mot de la carte 3 : il contient un caractère de contrôle ou un saut de ligne") << bothSharps;
    QTest::newRow("word with a trailing space") << recordsWith(2, wordRecord(0, 0, "Dos ")) << bothFaces
                                                << QStringList{"2/1", "3/0", "3/1"}
                                                << QStringLiteral("le mot du dos : il commence ou finit par une espace") << bothSharps;
    QTest::newRow("empty word") << recordsWith(2, wordRecord(0, 0, {})) << bothFaces << QStringList{"2/1", "3/0", "3/1"}
                                << QStringLiteral("le mot du dos : il est vide") << bothSharps;
    const TSharpPicture back = smallExtras().Sharp[0];
    const TSharpPicture face3 = smallExtras().SecondSharp[3];
    const QSize size = back.Size;
    QTest::newRow("bad CRC on a HIGH")
        << withByteFlipped(small, at[6] + 30) << bothFaces << allWords
        << QStringLiteral("on ignore la version grand format du dos : sa somme de contrôle est fausse")
        << QStringList{"3/1"};
    QTest::newRow("HIGH larger than its bound")
        << recordsWith(7, highRecord(3, 1, 1, size, QByteArray(qsizetype(maxSharpPictureSize) + 1, '\0'))) << bothFaces
        << allWords << QStringLiteral("ses données font 2621447 octets, plus que les 2621446 permis") << QStringList{"0/0"};
    QTest::newRow("HIGH shorter than its header")
        << recordsWith(6, crafted::record("HIGH", 0, 0, "abc")) << bothFaces << allWords
        << QStringLiteral("la version grand format du dos : ses données font 3 octets, moins que son en-tête")
        << QStringList{"3/1"};
    QTest::newRow("HIGH of an unknown format")
        << recordsWith(6, highRecord(0, 0, 3, size, back.Data)) << bothFaces << allWords
        << QStringLiteral("la version grand format du dos : son format (3) est inconnu") << QStringList{"3/1"};
    QTest::newRow("HIGH not 5:8")
        << recordsWith(6, highRecord(0, 0, 2, {160, 250}, back.Data)) << bothFaces << allWords
        << QStringLiteral("ses dimensions (160 x 250) ne sont pas celles d'une carte") << QStringList{"3/1"};
    QTest::newRow("HIGH no larger than a card")
        << recordsWith(6, highRecord(0, 0, 2, {cardWidth, cardHeight}, back.Data)) << bothFaces << allWords
        << QStringLiteral("ses dimensions (100 x 160)") << QStringList{"3/1"};
    QTest::newRow("HIGH whose stream has another size")
        << recordsWith(7, highRecord(3, 1, 1, {200, 320}, face3.Data)) << bothFaces << allWords
        << QStringLiteral("la version grand format de la seconde face de la carte 3 : son image PNG mesure 160 x 256 et "
                          "non les 200 x 320 annoncés")
        << QStringList{"0/0"};
    QTest::newRow("HIGH whose format is not its stream's")
        << recordsWith(6, highRecord(0, 0, 1, size, back.Data)) << bothFaces << allWords
        << QStringLiteral("la version grand format du dos : son image PNG est illisible") << QStringList{"3/1"};
    QTest::newRow("HIGH whose JPEG is cut short")
        << recordsWith(6, highRecord(0, 0, 2, size, back.Data.left(back.Data.size() - 100))) << bothFaces << allWords
        << QStringLiteral("la version grand format du dos : son image JPEG est illisible") << QStringList{"3/1"};
    QTest::newRow("second face's sharper version goes with its face")
        << withByteFlipped(small, at[1] + 40) << QList<int>{2} << QStringList{"0/0", "2/1", "3/0"}
        << QStringLiteral("on ignore la version grand format de la seconde face de la carte 3 : cette carte n'a pas de "
                          "seconde face")
        << QStringList{"0/0"};
    QTest::newRow("second face's sharper version without its face")
        << classicWith(records + QList<QByteArray>{highRecord(4, 1, face3)}) << bothFaces << allWords
        << QStringLiteral("la version grand format de la seconde face de la carte 4 : cette carte n'a pas de seconde face")
        << bothSharps;
    QTest::newRow("HIGH of the back's second side")
        << classicWith(records + QList<QByteArray>{highRecord(0, 1, face3)}) << bothFaces << allWords
        << QStringLiteral("un bloc « HIGH » (case 0, côté 1) : il n'y a pas d'image à cette place") << bothSharps;
    QTest::newRow("duplicate HIGH keeps the first")
        << classicWith(records + QList<QByteArray>{highRecord(0, 0, face3)}) << bothFaces << allWords
        << QStringLiteral("on ignore la version grand format du dos : seul son premier exemplaire compte") << bothSharps;
    QList<QByteArray> many = records;
    while (many.size() < maxCardsSetRecords + 1)
        many << crafted::record("XTRA", 1, 1, {});
    QTest::newRow("more records than 256")
        << withFooter(classicWith(many), maxCardsSetRecords, bodyLength(classicWith(many))) << bothFaces << allWords
        << QStringLiteral("la suite de l'extension (16 octets) : elle passe les 256 blocs permis") << bothSharps;
}

// Whatever the extension holds, the classic set loads as it would have;
// what survives of the extension is exactly what is sound, and `dropped`
// says what was lost, naming the file.
void TestCardSetExtension::damagedExtension()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, faces);
    QFETCH(QStringList, words);
    QFETCH(QString, dropped);
    QFETCH(QStringList, sharps);

    const Read r = readExtended(file);
    QCOMPARE(r.kind, QStringLiteral("true"));
    QCOMPARE(r.name, SetName);
    compareWithClassicImages(r.images);
    QCOMPARE(faceValues(r.extras), faces);
    QCOMPARE(wordKeys(r.extras), words);
    QCOMPARE(sharpKeys(r.extras), sharps);
    for (int v : faces)
        QCOMPARE(r.extras.SecondFaces[v].encoded(), secondFace(v).encoded());
    for (const QString &key : words) {
        const int slot = key.section(u'/', 0, 0).toInt();
        const CardSide side = CardSide(key.section(u'/', 1, 1).toInt());
        QCOMPARE(r.extras.word(slot, side), smallExtras().word(slot, side));
    }
    for (const QString &key : sharps) {
        const int slot = key.section(u'/', 0, 0).toInt();
        const CardSide side = CardSide(key.section(u'/', 1, 1).toInt());
        QVERIFY(r.extras.sharp(slot, side) == smallExtras().sharp(slot, side));
    }
    if (dropped.isEmpty()) {
        QCOMPARE(r.dropped, QStringList());
    } else {
        const QString all = r.dropped.join(u'\n');
        QVERIFY2(all.contains(dropped), qPrintable(all));
    }
    for (const QString &sentence : r.dropped) {
        QVERIFY2(sentence.startsWith(QStringLiteral("Dans « %1 », ").arg(Origin)), qPrintable(sentence));
        QVERIFY2(sentence.endsWith(u'.'), qPrintable(sentence));
    }

    // A classic reader is not disturbed by any of it.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    TCardImages images;
    QString name;
    QVERIFY(readCardsSet(buffer, images, name, Origin));
    compareWithClassicImages(images);
}

void TestCardSetExtension::outputsUntouchedWhenTheSetFails_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("kind");

    const QByteArray small = smallSet();
    QTest::newRow("not a set") << withByteFlipped(small, 0) << QStringLiteral("false");
    QTest::newRow("a classic picture that does not decode")
        << withByteFlipped(small, crafted::entryField(small, 4, 8) + 1) << QStringLiteral("EDecodeError");
    QTest::newRow("an entry past the end")
        << crafted::withEntry(small, 2, 2, 100, quint32(small.size())) << QStringLiteral("EReadError");
}

void TestCardSetExtension::outputsUntouchedWhenTheSetFails()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, kind);

    const Read r = readExtended(file);
    QCOMPARE(r.kind, kind);
    QCOMPARE(wordKeys(r.extras), QStringList{"5/0"});
    QCOMPARE(r.dropped, QStringList{"d'avant"});
}

void TestCardSetExtension::extrasAreReplacedWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TCardSetExtras>("expected");

    const QByteArray small = smallSet();
    TCardSetExtras withoutFace2 = smallExtras();
    withoutFace2.SecondFaces[2] = TPNGObject();
    withoutFace2.SecondWords[2].clear();
    QTest::newRow("a set with fewer extras") << small << smallExtras();
    QTest::newRow("a classic set") << classicFile() << TCardSetExtras();
    QTest::newRow("a face that does not decode")
        << classicWith({crafted::record("FACE", 2, 1, "pas une image PNG"), smallRecord(1), smallRecord(2),
                        smallRecord(3), smallRecord(4), smallRecord(5), smallRecord(6), smallRecord(7)})
        << withoutFace2;
}

// The caller's extras held a whole other set's: none of it may stay, not
// even a second face whose slot the new file names with a face it cannot
// decode.
void TestCardSetExtension::extrasAreReplacedWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(TCardSetExtras, expected);

    const Read r = readExtended(file, fullExtrasWithSharpVersions());
    QCOMPARE(r.kind, QStringLiteral("true"));
    QCOMPARE(faceValues(r.extras), faceValues(expected));
    QCOMPARE(wordKeys(r.extras), wordKeys(expected));
    QCOMPARE(sharpKeys(r.extras), sharpKeys(expected));
    QVERIFY(r.extras == expected);
}

void TestCardSetExtension::saveRefuses_data()
{
    QTest::addColumn<TCardSetExtras>("extras");
    QTest::addColumn<QString>("message");

    TCardSetExtras back = smallExtras();
    back.SecondFaces[0] = secondFace(1);
    QTest::newRow("second face of the back") << back << QStringLiteral("le dos ne peut pas avoir de seconde face");
    TCardSetExtras lonely = smallExtras();
    lonely.SecondWords[4] = QStringLiteral("Quatre bis");
    QTest::newRow("second face's word without its face")
        << lonely << QStringLiteral("la carte 4 n'a pas de seconde face à nommer");
    TCardSetExtras backWord = smallExtras();
    backWord.SecondWords[0] = QStringLiteral("Revers");
    QTest::newRow("second word of the back") << backWord << QStringLiteral("le dos n'a pas de seconde face à nommer");
    TCardSetExtras tooLong = smallExtras();
    tooLong.Words[7] = QString(CARD_WORD_MAX + 1, u'x');
    QTest::newRow("word of 41 characters") << tooLong << QStringLiteral("le mot de la carte 7 ne convient pas");
    TCardSetExtras control = smallExtras();
    control.SecondWords[3] = QStringLiteral("Trois\tbis");
    QTest::newRow("tab in a word") << control << QStringLiteral("le mot de la seconde face de la carte 3 ne convient pas");
    TCardSetExtras spaced = smallExtras();
    spaced.Words[0] = QStringLiteral(" Dos");
    QTest::newRow("leading space") << spaced << QStringLiteral("le mot du dos ne convient pas");
    TCardSetExtras backSharp = smallExtras();
    backSharp.SecondSharp[0] = sharpPicture(1, SharpFormat::Png);
    QTest::newRow("second side's sharper version of the back")
        << backSharp << QStringLiteral("le dos ne peut pas avoir de seconde face en grand format");
    TCardSetExtras lonelySharp = smallExtras();
    lonelySharp.SecondSharp[4] = sharpPicture(4, SharpFormat::Png);
    QTest::newRow("second side's sharper version without its face")
        << lonelySharp << QStringLiteral("la carte 4 n'a pas de seconde face à montrer en grand format");
    TCardSetExtras misSized = smallExtras();
    misSized.Sharp[5] = sharpPicture(5, SharpFormat::Png);
    misSized.Sharp[5].Size = QSize(200, 320);
    QTest::newRow("sharper version of another size than its stream")
        << misSized << QStringLiteral("la version grand format de la carte 5 ne convient pas : son image PNG mesure "
                                      "160 x 256 et non les 200 x 320 annoncés");
}

// Refused before the disk is touched: no file, not even a temporary one.
void TestCardSetExtension::saveRefuses()
{
    QFETCH(TCardSetExtras, extras);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refusé.zdk"));
    const outcomes::Outcome o = outcomes::of([&] { return SaveCardsSet(path, classicImages(), SetName, extras); });
    QCOMPARE(o.kind, QStringLiteral("ERangeError"));
    QVERIFY2(o.message.contains(message), qPrintable(o.message));
    QVERIFY2(o.message.contains(path), qPrintable(o.message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(outcomes::of([&] {
                 writeCardsSet(buffer, classicImages(), SetName, extras, Origin);
                 return true;
             }).kind,
             QStringLiteral("ERangeError"));
    QCOMPARE(buffer.size(), 0);
}

void TestCardSetExtension::validWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("valid");

    QTest::newRow("one letter") << QStringLiteral("A") << true;
    QTest::newRow("40 letters") << QString(CARD_WORD_MAX, u'a') << true;
    QTest::newRow("40 code points beyond the BMP (80 UTF-16 units)") << ManyWords[8] << true;
    QTest::newRow("inner spaces") << QStringLiteral("Roi de cœur") << true;
    QTest::newRow("joiner inside an emoji") << QStringLiteral("👩\u200D👧") << true;
    QTest::newRow("right to left") << QStringLiteral("نجمة") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("41 letters") << QString(CARD_WORD_MAX + 1, u'a') << false;
    QTest::newRow("leading space") << QStringLiteral(" a") << false;
    QTest::newRow("trailing no-break space") << QStringLiteral("a\u00A0") << false;
    QTest::newRow("only a space") << QStringLiteral(" ") << false;
    QTest::newRow("newline") << QStringLiteral("a\nb") << false;
    QTest::newRow("DEL") << QStringLiteral("a\u007Fb") << false;
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD83C)) + QStringLiteral("a") << false;
    QTest::newRow("lone low surrogate at the end") << QStringLiteral("a") + QChar(0xDF19) << false;
}

void TestCardSetExtension::validWords()
{
    QFETCH(QString, word);
    QFETCH(bool, valid);
    QCOMPARE(isValidCardWord(word), valid);
}

QTEST_GUILESS_MAIN(TestCardSetExtension)
#include "tst_cardsetextension.moc"
