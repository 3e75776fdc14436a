#include "craftedpictures.h"
#include "fixtures.h"
#include "imagereading.h"
#include "outcomes.h"
#include "cardimport.h"
#include "zdkapi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

enum class Outcome { Imported, ExtensionWarning, SizeWarning, OpenError, DecodeError, RangeError };
Q_DECLARE_METATYPE(Outcome)

namespace {

const QString ExtensionWarning =
    QStringLiteral("Extention d'image non supporté. Seulement .bmp, .jpg, .jpeg et .png");
const QString SizeWarning = QStringLiteral("L'image doit avoir les dimensions suivante : 100x160.");
constexpr int SeedsBefore = 100;

// A card picture with a marked corner, so that a flipped, shifted or
// scaled import shows; with `clear`, its right half is fully transparent.
QImage cardFixture(QSize size = QSize(cardWidth, cardHeight), bool clear = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(250, 220, 30));
    }
    if (clear) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixel(x, y, qRgba(200, 30, 30, 0));
        }
    }
    return image;
}

QByteArray png(QSize size = QSize(cardWidth, cardHeight), bool clear = false)
{
    const QImage picture = cardFixture(size, clear);
    return crafted::encode(clear ? picture : picture.convertToFormat(QImage::Format_RGB32), "png");
}

QByteArray bmp(QSize size = QSize(cardWidth, cardHeight))
{
    return crafted::encode(cardFixture(size).convertToFormat(QImage::Format_RGB32), "bmp");
}

QByteArray jpeg(QSize size = QSize(cardWidth, cardHeight))
{
    return crafted::encode(cardFixture(size).convertToFormat(QImage::Format_RGB32), "jpeg");
}

struct Result {
    Outcome outcome;
    QStringList warnings;
};

Result importInto(TCardImages &images, const QString &path, int slot)
{
    static const QHash<QString, Outcome> errors = {
        {QStringLiteral("EFOpenError"), Outcome::OpenError},
        {QStringLiteral("EDecodeError"), Outcome::DecodeError},
        {QStringLiteral("ERangeError"), Outcome::RangeError},
    };
    QStringList warnings;
    const WarningSink sink = [&warnings](const QString &text) { warnings << text; };
    const outcomes::Outcome result = outcomes::of([&] { return ImportCardImage(path, images, slot, sink); });
    if (result.kind == QLatin1String("true"))
        return {Outcome::Imported, warnings};
    if (result.kind == QLatin1String("false"))
        return {warnings.value(0) == SizeWarning ? Outcome::SizeWarning : Outcome::ExtensionWarning, warnings};
    // The import raises no other error: let it fail the test as it would
    // have unclassified.
    if (!errors.contains(result.kind))
        throw std::runtime_error(qPrintable(result.kind + QStringLiteral(": ") + result.message));
    return {errors.value(result.kind), warnings};
}

// Compares what the slot shows with the source: exactly, or within
// `tolerance` for JPEG. Where the source is transparent only the alpha is
// compared: with transparency gone, those pixels keep no colour a user sees.
void compareWithSource(const QImage &actual, const QImage &source, int tolerance, bool alphaKept)
{
    QCOMPARE(actual.size(), source.size());
    QCOMPARE(actual.hasAlphaChannel(), alphaKept);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb want = source.pixel(x, y);
            const QRgb got = actual.pixel(x, y);
            const bool transparent = qAlpha(want) == 0;
            const bool same = transparent
                ? qAlpha(got) == (alphaKept ? 0 : 255)
                : qAlpha(got) == 255 && fixtures::sameColour(got, QColor(want), tolerance);
            if (!same) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16)
                                     .arg(want, 8, 16)));
            }
        }
    }
}

} // namespace

class TestCardImport : public QObject {
    Q_OBJECT

private slots:
    void import_data();
    void import();
    void bitmapAlphaKeepsColour();
    void previewDecodesUnderTheSameLimits_data();
    void previewDecodesUnderTheSameLimits();
};

void TestCardImport::import_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("place"); // "file", "large" (sparse, past the size limit), "none" or "folder"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<bool>("alphaKept");

    const QString file = QStringLiteral("file");
    const QSize landscape(cardHeight, cardWidth);
    const QSize wider(cardWidth + 1, cardHeight);
    const QSize taller(cardWidth, cardHeight + 1);
    const int jpegTolerance = 12;
    const QByteArray rle = crafted::bmpRle8({cardWidth, cardHeight}, 12, qRgb(250, 220, 30),
                                            qRgb(40, 120, 200));
    const QByteArray textBomb = crafted::withChunks(
        png(), crafted::zTXtBomb(20'000'000) + crafted::zTXtBomb(20'000'000) + crafted::tEXt(1000));
    const QByteArray bmpBytes = bmp();
    const QByteArray jpegBytes = jpeg();

    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("png") << "card.png" << file << png() << 3 << Outcome::Imported << 0 << false;
    row("PNG in capitals") << "CARD.PNG" << file << png() << 3 << Outcome::Imported << 0 << false;
    row("png keeps transparency") << "clear.png" << file << png({100, 160}, true) << 3
                                  << Outcome::Imported << 0 << true;
    row("png into slot 0") << "card.png" << file << png() << 0 << Outcome::Imported << 0 << false;
    row("png into slot 9") << "card.png" << file << png() << 9 << Outcome::Imported << 0 << false;
    row("dots in folder and file") << "v1.2/card.png" << file << png() << 5 << Outcome::Imported
                                   << 0 << false;
    row("bmp") << "card.bmp" << file << bmp() << 4 << Outcome::Imported << 0 << false;
    row("Bmp in mixed case") << "card.Bmp" << file << bmp() << 4 << Outcome::Imported << 0 << false;
    row("bmp drops alpha") << "clear.BMP" << file
                           << crafted::bmpWithAlpha(cardFixture({100, 160}, true)) << 4
                           << Outcome::Imported << 0 << false;
    row("top-down bmp") << "card.bmp" << file << crafted::bmpTopDown(cardFixture()) << 4
                        << Outcome::Imported << 0 << false;
    row("run-length bmp") << "card.bmp" << file << rle << 4 << Outcome::Imported << 0 << false;
    row("png with compressed texts") << "card.png" << file << textBomb << 3 << Outcome::Imported << 0
                                     << false;
    row("png with twenty zTXt bombs") << "card.png" << file
                                      << crafted::withChunks(png(), crafted::zTXtBomb(7'000'000).repeated(20))
                                      << 3 << Outcome::Imported << 0 << false;
    row("png with bytes after IEND") << "card.png" << file << png() + QByteArray(100000, 'x') << 3
                                     << Outcome::Imported << 0 << false;
    row("jpg") << "card.jpg" << file << jpeg() << 1 << Outcome::Imported << jpegTolerance << false;
    row("Jpg") << "card.Jpg" << file << jpeg() << 1 << Outcome::Imported << jpegTolerance << false;
    row("jpeg") << "card.jpeg" << file << jpeg() << 1 << Outcome::Imported << jpegTolerance << false;
    row("JPEG") << "card.JPEG" << file << jpeg() << 1 << Outcome::Imported << jpegTolerance << false;
    row("jpeg with 900 comments") << "card.jpg" << file
                                  << crafted::jpegWithSegments(jpeg(), crafted::emptyComments(900)) << 1
                                  << Outcome::Imported << jpegTolerance << false;

    row(".jpe") << "card.jpe" << file << jpeg() << 1 << Outcome::ExtensionWarning << 0 << false;
    row(".gif") << "card.gif" << file << png() << 1 << Outcome::ExtensionWarning << 0 << false;
    row(".png.bak") << "card.png.bak" << file << png() << 1 << Outcome::ExtensionWarning << 0
                    << false;
    row("trailing dot") << "card." << file << png() << 1 << Outcome::ExtensionWarning << 0 << false;
    row("no dot") << "card" << file << png() << 1 << Outcome::ExtensionWarning << 0 << false;
    row("dot only in the folder") << "set.png/card" << file << png() << 1
                                  << Outcome::ExtensionWarning << 0 << false;
    row("colon after the dot") << "card.png:1" << file << png() << 1 << Outcome::ExtensionWarning
                               << 0 << false;
    row("missing file, unsupported extension") << "card.txt" << "none" << QByteArray() << 1
                                               << Outcome::ExtensionWarning << 0 << false;
    row("unsupported extension before slot 10") << "card.gif" << file << png() << 10
                                                << Outcome::ExtensionWarning << 0 << false;

    row("160 x 100 png") << "card.png" << file << png(landscape) << 2 << Outcome::SizeWarning << 0
                         << false;
    row("101 x 160 bmp") << "card.bmp" << file << bmp(wider) << 2 << Outcome::SizeWarning << 0
                         << false;
    row("100 x 161 jpeg") << "card.jpeg" << file << jpeg(taller) << 2 << Outcome::SizeWarning << 0
                          << false;
    row("header claiming 60000 x 60000") << "card.png" << file
                                         << crafted::pngClaiming({60000, 60000}) << 2
                                         << Outcome::SizeWarning << 0 << false;
    row("photo over the file size limit") << "photo.png" << "large" << crafted::pngClaiming({3000, 2000})
                                          << 2 << Outcome::SizeWarning << 0 << false;
    row("wrong size before slot 10") << "card.png" << file << png(taller) << 10
                                     << Outcome::SizeWarning << 0 << false;

    row("missing png") << "card.png" << "none" << QByteArray() << 2 << Outcome::OpenError << 0
                       << false;
    row("folder named like a picture") << "card.jpg" << "folder" << QByteArray() << 2
                                       << Outcome::OpenError << 0 << false;
    row("png holding JPEG data") << "card.png" << file << jpeg() << 2 << Outcome::DecodeError << 0
                                 << false;
    row("jpg holding PNG data") << "card.jpg" << file << png() << 2 << Outcome::DecodeError << 0
                                << false;
    row("bmp holding PNG data") << "card.bmp" << file << png() << 2 << Outcome::DecodeError << 0
                                << false;
    row("truncated png") << "card.png" << file << png().left(png().size() / 2) << 2
                         << Outcome::DecodeError << 0 << false;

    row("png without IEND") << "card.png" << file << png().chopped(12) << 2 << Outcome::DecodeError
                            << 0 << false;
    row("png with texts over the budget")
        << "card.png" << file << crafted::withChunks(png(), crafted::tEXt(maxPngAncillaryBytes)) << 2
        << Outcome::DecodeError << 0 << false;
    row("bmp missing its top rows") << "card.bmp" << file << bmpBytes.chopped(cardWidth * 3 * 10) << 2
                                    << Outcome::DecodeError << 0 << false;
    row("bmp missing one byte") << "card.bmp" << file << bmpBytes.chopped(1) << 2
                                << Outcome::DecodeError << 0 << false;
    row("run-length bmp cut short") << "card.bmp" << file << rle.left(rle.size() / 2) << 2
                                    << Outcome::DecodeError << 0 << false;
    row("run-length bmp skipping pixels")
        << "card.bmp" << file
        << crafted::bmpRle8({cardWidth, cardHeight}, 12, qRgb(250, 220, 30), qRgb(40, 120, 200), true)
        << 2 << Outcome::DecodeError << 0 << false;
    row("jpeg without its end marker") << "card.jpg" << file << jpegBytes.chopped(2) << 2
                                       << Outcome::DecodeError << 0 << false;
    row("jpeg cut in its pixels") << "card.jpg" << file << jpegBytes.chopped(200) << 2
                                  << Outcome::DecodeError << 0 << false;
    row("jpeg with 100 000 empty comments") << "card.jpg" << file
                                            << crafted::jpegWithSegments(jpegBytes, crafted::emptyComments(100000))
                                            << 2 << Outcome::DecodeError << 0 << false;

    row("png into slot 10") << "card.png" << file << png() << 10 << Outcome::RangeError << 0 << false;
    row("png into slot -1") << "card.png" << file << png() << -1 << Outcome::RangeError << 0 << false;
    row("jpeg into slot 10") << "card.jpeg" << file << jpeg() << 10 << Outcome::RangeError << 0
                             << false;
}

void TestCardImport::import()
{
    QFETCH(QString, fileName);
    QFETCH(QString, place);
    QFETCH(QByteArray, bytes);
    QFETCH(int, slot);
    QFETCH(Outcome, outcome);
    QFETCH(int, tolerance);
    QFETCH(bool, alphaKept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (place == QLatin1String("file") || place == QLatin1String("large")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
        if (place == QLatin1String("large"))
            QVERIFY(out.resize(maxPictureFileSize + 1));
    } else if (place == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }

    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    const TCardImages before = images;
    const Result result = importInto(images, path, slot);
    QCOMPARE(result.outcome, outcome);

    QStringList warnings;
    if (outcome == Outcome::ExtensionWarning)
        warnings << ExtensionWarning;
    else if (outcome == Outcome::SizeWarning)
        warnings << SizeWarning;
    QCOMPARE(result.warnings, warnings);

    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        if (outcome == Outcome::Imported && s == slot)
            continue;
        QCOMPARE(images[s].encoded(), before[s].encoded());
        QCOMPARE(images[s].image(), before[s].image());
    }
    if (outcome != Outcome::Imported)
        return;

    const QImage source = QImage::fromData(bytes);
    compareWithSource(images[slot].image(), source, tolerance, alphaKept);
    // The slot's stream holds the picture and nothing else: a PNG that holds
    // nothing else is kept as its file held it, up to IEND and no further.
    QVERIFY(crafted::holdsOnlyPictureChunks(images[slot].encoded()));
    if (fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        QCOMPARE(images[slot].encoded() == crafted::upToIend(bytes), crafted::holdsOnlyPictureChunks(bytes));
    // Whatever the source, the slot must come out of a saved set unchanged.
    TPNGObject reread;
    reread.loadFromBytes(images[slot].encoded(), QStringLiteral("slot"));
    QCOMPARE(reread.image(), images[slot].image());
}

// The slot shows what a saved set holds: where the BMP was fully
// transparent, its colour, opaque, and not black.
void TestCardImport::bitmapAlphaKeepsColour()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clear.bmp"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(crafted::bmpWithAlpha(cardFixture({cardWidth, cardHeight}, true)));
    out.close();

    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QCOMPARE(importInto(images, path, 6).outcome, Outcome::Imported);
    TPNGObject saved;
    saved.loadFromBytes(images[6].encoded(), QStringLiteral("slot"));
    for (const QImage &picture : {images[6].image(), saved.image()}) {
        QCOMPARE(picture.pixel(cardWidth - 1, cardHeight - 1), qRgb(200, 30, 30));
        QCOMPARE(picture.pixel(30, 80), qRgb(40, 120, 200));
        QCOMPARE(picture.pixel(0, 0), qRgb(250, 220, 30));
    }
}

// The editor's picture dialog shows a file through decodePictureFile; a
// file that the import would refuse as undecodable shows nothing.
void TestCardImport::previewDecodesUnderTheSameLimits_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown"); // invalid: EDecodeError

    const QByteArray bmpBytes = bmp();
    QTest::newRow("card") << "card.png" << png() << QSize(cardWidth, cardHeight);
    QTest::newRow("other size") << "wide.bmp" << bmp({300, 200}) << QSize(300, 200);
    QTest::newRow("largest side allowed") << "big.png" << png({maxPictureSide, 4}) << QSize(maxPictureSide, 4);
    QTest::newRow("side over the limit") << "big.png" << png({maxPictureSide + 1, 4}) << QSize();
    QTest::newRow("texts over the budget")
        << "card.png" << crafted::withChunks(png(), crafted::tEXt(maxPngAncillaryBytes)) << QSize();
    QTest::newRow("truncated bmp") << "card.bmp" << bmpBytes.chopped(cardWidth * 3) << QSize();
    QTest::newRow("jpeg without its end marker") << "card.jpeg" << jpeg().chopped(2) << QSize();
    QTest::newRow("read by its extension") << "card.png" << bmpBytes << QSize();
    QTest::newRow("unsupported extension") << "card.gif" << png() << QSize();
}

void TestCardImport::previewDecodesUnderTheSameLimits()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    if (shown.isValid())
        QCOMPARE(decodePictureFile(path).size(), shown);
    else
        QVERIFY_THROWS_EXCEPTION(EDecodeError, decodePictureFile(path));
}

QTEST_GUILESS_MAIN(TestCardImport)
#include "tst_cardimport.moc"
