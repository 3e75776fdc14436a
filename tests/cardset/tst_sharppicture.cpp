/*
 * Checks that a picture sharper than the card survives being encoded and decoded, and that unfit
 * or damaged ones are refused. The round-trip tests draw one synthetic scene at the size they
 * need, send it through encodeSharpPicture and decodeSharpPicture, and compare the result with a
 * direct reducePicture of the same scene: with no difference allowed for PNG, within a mean
 * difference for JPEG. Refusals are run inside outcomes::of, so that an exception comes back as a
 * kind and a message to compare. The data tables share the scene and two small helpers, and hold
 * no state between rows.
 */
#include "cardsetconstants.h"
#include "cardsetlimits.h"
#include "craftedpictures.h"
#include "fixtures.h"
#include "outcomes.h"
#include "sharppicture.h"

#include <QtTest>

#include <cmath>

// Test data columns pass through QVariant, so both types need a metatype. The macro must stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(SharpFormat)
Q_DECLARE_METATYPE(TSharpPicture)

namespace {

// Gradients, waves and a sharp-edged disc drawn to the picture's size, as
// a photo shows the same scene at any size: detail that two reductions
// that differ would show.
QImage detailedPicture(QSize size)
{
    // RGB32 stores one 32-bit value a pixel, which is what makes the cast of scanLine to QRgb
    // below valid.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Sampling at pixel centres keeps the scene in place at any size: a width of 200 gives u
        // from 0.0025 to 0.9975, with no shift towards one edge.
        const double v = (y + 0.5) / size.height();
        for (int x = 0; x < size.width(); ++x) {
            const double u = (x + 0.5) / size.width();
            const double wave = std::sin(2 * M_PI * 8 * u) * std::cos(2 * M_PI * 5 * v);
            // The factor 1.6 measures v in widths for a 5:8 picture, so the disc comes out round:
            // at 600 x 960 its radius is 0.25 * 600 = 150 pixels across and 0.25 / 1.6 * 960 = 150
            // down.
            const bool inDisc = std::hypot(u - 0.6, (v - 0.4) * 1.6) < 0.25;
            // The wave stays within -1 and 1, so green runs from 28 to 228 and no channel leaves 0
            // to 255.
            line[x] = inDisc ? qRgb(250, 240, 30) : qRgb(int(255 * u), int(128 + 100 * wave), int(255 * v));
        }
    }
    return image;
}

using fixtures::meanDifference;

const QSize Card(cardWidth, cardHeight);

TSharpPicture sharpOf(SharpFormat format, QSize size = sharpPictureMaxSize)
{
    return encodeSharpPicture(detailedPicture(size), format);
}

// Takes the picture by value: the caller's good copy stays whole for the next row, while Format
// and Size are kept and may now contradict the new data.
TSharpPicture withData(TSharpPicture picture, const QByteArray &data)
{
    picture.Data = data;
    return picture;
}

} // namespace

class TestSharpPicture : public QObject {
    Q_OBJECT

private slots:
    void reducedSharpVersionIsTheCardPicture_data();
    void reducedSharpVersionIsTheCardPicture();
    void decodesAtTheSizeAsked_data();
    void decodesAtTheSizeAsked();
    void encodeTakesACardsShape_data();
    void encodeTakesACardsShape();
    void damagedSharpVersions_data();
    void damagedSharpVersions();
};

void TestSharpPicture::reducedSharpVersionIsTheCardPicture_data()
{
    QTest::addColumn<SharpFormat>("format");
    QTest::addColumn<double>("tolerance"); // mean levels

    // PNG loses nothing, so reducing before or after storage must give identical pixels; JPEG is
    // allowed a small average error.
    QTest::newRow("PNG: the same pixels") << SharpFormat::Png << 0.0;
    QTest::newRow("JPEG: the same up to its loss") << SharpFormat::Jpeg << 1.5;
}

// The card picture is made from the frame the sharper version holds: the
// two agree, whatever size a program decodes the sharper one at.
void TestSharpPicture::reducedSharpVersionIsTheCardPicture()
{
    QFETCH(SharpFormat, format);
    QFETCH(double, tolerance);

    const QImage frame = detailedPicture(sharpPictureMaxSize);
    // The reference goes straight from the frame to card size; the other route below stores the
    // frame first and reduces it in decoding.
    const QImage card = reducePicture(frame, Card);
    QCOMPARE(card.size(), Card);
    QCOMPARE(card.format(), QImage::Format_RGB32);

    const TSharpPicture sharp = encodeSharpPicture(frame, format);
    QCOMPARE(sharp.Format, format);
    QCOMPARE(sharp.Size, sharpPictureMaxSize);
    // An empty string means that no fault was found.
    QCOMPARE(sharpPictureFault(sharp), QString());
    const QImage decoded = decodeSharpPicture(sharp, Card);
    QCOMPARE(decoded.size(), Card);
    const double difference = meanDifference(decoded, card);
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    // Only the lossless format can give the frame back pixel for pixel at its own size.
    if (format == SharpFormat::Png)
        QCOMPARE(decodeSharpPicture(sharp, sharp.Size), frame);
}

void TestSharpPicture::decodesAtTheSizeAsked_data()
{
    QTest::addColumn<SharpFormat>("format");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::addColumn<double>("tolerance"); // mean levels

    // Five cases for each format make ten rows; the format's name goes into the row name to keep
    // the names distinct.
    for (SharpFormat format : {SharpFormat::Png, SharpFormat::Jpeg}) {
        const bool png = format == SharpFormat::Png;
        const char *name = png ? "PNG" : "JPEG";
        // JPEG loses more of a small picture's detail.
        const double large = png ? 0 : 1.5;
        const double small = png ? 0 : 5;
        QTest::addRow("%s at 2x", name) << format << sharpPictureMaxSize << QSize(200, 320) << QSize(200, 320) << large;
        QTest::addRow("%s at 1.5x", name) << format << sharpPictureMaxSize << QSize(150, 240) << QSize(150, 240) << large;
        QTest::addRow("%s at its own size", name) << format << sharpPictureMaxSize << sharpPictureMaxSize
                                                  << sharpPictureMaxSize << large;
        // Asking for 400 x 640 from a stored 200 x 320 must give 200 x 320: the size asked is an
        // upper limit, not a promise.
        QTest::addRow("%s never enlarged", name) << format << QSize(200, 320) << QSize(400, 640) << QSize(200, 320)
                                                 << small;
        // 105 x 168 is still exactly 5:8 (105 * 8 = 168 * 5 = 840), but its ratio to the card is
        // no simple fraction.
        QTest::addRow("%s of an odd size", name) << format << QSize(105, 168) << Card << Card << small;
    }
}

void TestSharpPicture::decodesAtTheSizeAsked()
{
    QFETCH(SharpFormat, format);
    QFETCH(QSize, stored);
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    QFETCH(double, tolerance);

    const QImage frame = detailedPicture(stored);
    const QImage decoded = decodeSharpPicture(sharpOf(format, stored), asked);
    QCOMPARE(decoded.size(), given);
    QCOMPARE(decoded.format(), QImage::Format_RGB32);
    // A JPEG is read reduced by its decoder first; what comes out is still
    // the frame at that size.
    const double difference = meanDifference(decoded, reducePicture(frame, given));
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
}

void TestSharpPicture::encodeTakesACardsShape_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("stored"); // invalid: refused

    QTest::newRow("600 x 960") << detailedPicture(sharpPictureMaxSize) << sharpPictureMaxSize;
    // 1000 x 1600 has the right shape, so it is accepted and stored at the largest size allowed,
    // 600 x 960.
    QTest::newRow("larger: reduced first") << detailedPicture({1000, 1600}) << sharpPictureMaxSize;
    QTest::newRow("just wider than a card") << detailedPicture({105, 168}) << QSize(105, 168);
    QImage transparent(200, 320, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    QTest::newRow("transparent: stored opaque") << transparent << QSize(200, 320);
    // A picture no larger than the card brings no extra detail, and the encoder refuses it.
    QTest::newRow("a card's size") << detailedPicture(Card) << QSize();
    // 600 * 8 = 4800 but 900 * 5 = 4500, so the shape is wrong although both sides are within
    // bounds.
    QTest::newRow("not 5:8") << detailedPicture({600, 900}) << QSize();
    QTest::newRow("landscape") << detailedPicture({960, 600}) << QSize();
    QTest::newRow("null") << QImage() << QSize();
}

void TestSharpPicture::encodeTakesACardsShape()
{
    QFETCH(QImage, image);
    QFETCH(QSize, stored);

    for (SharpFormat format : {SharpFormat::Png, SharpFormat::Jpeg}) {
        // Declared outside the lambda so that the encoded picture can still be examined once
        // outcomes::of has returned.
        TSharpPicture picture;
        const outcomes::Outcome o = outcomes::of([&] {
            picture = encodeSharpPicture(image, format);
            return true;
        });
        // A default QSize is invalid and marks a row that must be refused. The loop goes on
        // instead of returning, so that JPEG is tried as well as PNG.
        if (!stored.isValid()) {
            QCOMPARE(o.kind, QStringLiteral("ERangeError"));
            continue;
        }
        QCOMPARE(o.kind, QStringLiteral("true"));
        QCOMPARE(picture.Size, stored);
        QCOMPARE(sharpPictureFault(picture), QString());
        if (format == SharpFormat::Png)
            QCOMPARE(decodeSharpPicture(picture, stored), reducePicture(image, stored));
    }
}

void TestSharpPicture::damagedSharpVersions_data()
{
    QTest::addColumn<TSharpPicture>("picture");
    QTest::addColumn<QString>("fault"); // a phrase of sharpPictureFault; empty: found only in decoding

    const TSharpPicture png = sharpOf(SharpFormat::Png, {200, 320});
    const TSharpPicture jpeg = sharpOf(SharpFormat::Jpeg, {200, 320});
    TSharpPicture unknown = png;
    // A cast value that the fault check reports as unknown; the data remain a good PNG, so the
    // format alone is wrong.
    unknown.Format = SharpFormat(3);
    QTest::newRow("unknown format") << unknown << QStringLiteral("son format (3) est inconnu");
    TSharpPicture notCard = png;
    notCard.Size = QSize(200, 300);
    QTest::newRow("size not 5:8") << notCard << QStringLiteral("ses dimensions (200 x 300)");
    // 700 x 1120 keeps the 5:8 shape (700 * 8 = 1120 * 5 = 5600), so the size limit alone refuses
    // it.
    const QSize tooLarge(700, 1120);
    QTest::newRow("larger than 600 x 960")
        << withData(TSharpPicture{SharpFormat::Png, tooLarge, {}}, crafted::pngClaiming(tooLarge))
        << QStringLiteral("ses dimensions (700 x 1120)");
    // Adding the whole limit in zero bytes to a stream that is not empty must pass the limit,
    // whatever the PNG's own length.
    QTest::newRow("stream past the bound")
        << withData(png, png.Data + QByteArray(qsizetype(maxSharpPictureSize), '\0'))
        << QStringLiteral("plus que les 2621440 permis");
    // 300 x 480 would be acceptable in itself; the fault is that it disagrees with the Size kept
    // from the good picture.
    QTest::newRow("PNG of another size") << withData(png, crafted::pngClaiming({300, 480}))
                                         << QStringLiteral("son image PNG mesure 300 x 480 et non les 200 x 320");
    QTest::newRow("JPEG of another size")
        << withData(jpeg, crafted::jpegClaimingSize(jpeg.Data, 300, 480))
        << QStringLiteral("son image JPEG mesure 300 x 480 et non les 200 x 320");
    QTest::newRow("JPEG stored as PNG") << withData(png, jpeg.Data) << QStringLiteral("son image PNG est illisible");
    QTest::newRow("PNG stored as JPEG") << withData(jpeg, png.Data) << QStringLiteral("son image JPEG est illisible");
    QTest::newRow("JPEG cut short") << withData(jpeg, jpeg.Data.left(jpeg.Data.size() / 2))
                                    << QStringLiteral("son image JPEG est illisible");
    // A PNG ends with a 12-byte IEND chunk, so losing 6 bytes damages the end marker and leaves
    // the pixel data whole. The fault check must notice even that.
    QTest::newRow("PNG cut short") << withData(png, png.Data.left(png.Data.size() - 6))
                                   << QStringLiteral("son image PNG est illisible");
    QTest::newRow("bytes after the PNG") << withData(png, png.Data + "junk") << QStringLiteral("son image PNG est illisible");
    QTest::newRow("empty") << withData(png, {}) << QStringLiteral("son image PNG mesure ?");
    // The header agrees with Size, so the fault check passes it and the missing rows show only in
    // decoding.
    QTest::newRow("PNG whose rows are missing") << withData(png, crafted::pngClaiming({200, 320})) << QString();
}

// What sharpPictureFault finds, a set's reader drops without decoding; the
// rest only decoding finds, and the caller falls back on its EDecodeError.
void TestSharpPicture::damagedSharpVersions()
{
    QFETCH(TSharpPicture, picture);
    QFETCH(QString, fault);

    const QString found = sharpPictureFault(picture);
    // A phrase is looked for rather than the whole message, but where no fault is expected the
    // text must be exactly empty.
    if (fault.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(fault), qPrintable(found));
    // Decoding is tried both reduced to the card and at the stored size, since damage must not
    // slip through in either case.
    for (const QSize size : {Card, QSize(200, 320)}) {
        // The error must come as an exception: a null image merely returned would not give the
        // kind EDecodeError.
        const outcomes::Outcome o = outcomes::of([&] { return !decodeSharpPicture(picture, size, QStringLiteral("Jeu.zdk")).isNull(); });
        QCOMPARE(o.kind, QStringLiteral("EDecodeError"));
        QVERIFY2(o.message.contains(QStringLiteral("« Jeu.zdk »")), qPrintable(o.message));
    }
}

// Pictures held in QImage need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestSharpPicture)
#include "tst_sharppicture.moc"
