/*
 * Exercises TPNGObject from encoded bytes to pixels ready to paint and back again. Most tests
 * craft a PNG in memory, load it, then compare image(), the decoded pixels, and encoded(), the
 * stream kept for writing. Others check that refused input throws and leaves the object as it was,
 * that padded data costs little time, and that whole card sets read and written through a QBuffer
 * keep only the pictures. The table-driven slots take their rows from the _data method of the same
 * name.
 */
#include "cardsetbytes.h"
#include "craftedpictures.h"
#include "pngimage.h"
#include "errors.h"
#include "imagereading.h"
#include "zdkapi.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Colours differ from pixel to pixel and stay in range: the largest red is 30 * 6 = 180, the
// largest green 40 * 4 = 160. Column 6 alone is fully transparent and the rest fully opaque, so
// premultiplying changes no visible colour. The 35 pixels also fit a palette of 256.
QImage pattern(QImage::Format format)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(30 * x, 40 * y, 90, x == 6 ? 0 : 255));
    }
    return image.convertToFormat(format);
}

// Pixels that no compression shrinks.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed seed gives the same picture on every run, so a failure can be repeated.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; the unsigned product wraps modulo 2^32 by design. The
            // whole state becomes the pixel, so its top byte makes the alpha vary too.
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    return image;
}

// An exception from loadFromBytes passes straight through to the calling test, so this suits only
// streams that must load.
TPNGObject loaded(const QByteArray &png)
{
    TPNGObject picture;
    picture.loadFromBytes(png, QStringLiteral("test"));
    return picture;
}

} // namespace

class TestPngImage : public QObject {
    Q_OBJECT

private slots:
    void loadedPixelsAreReadyToPaint_data();
    void loadedPixelsAreReadyToPaint();
    void interlacedPixelsInPlace_data();
    void interlacedPixelsInPlace();
    void failedLoadKeepsPicture_data();
    void failedLoadKeepsPicture();
    void pixelsLoseTransparency_data();
    void pixelsLoseTransparency();
    void fileAndDevice();
    void sixteenBitTransparentColour_data();
    void sixteenBitTransparentColour();
    void streamEndsAtIend_data();
    void streamEndsAtIend();
    void setEntryLoadsUpToIend();
    void stallingDataStopsAtTheLastRow_data();
    void stallingDataStopsAtTheLastRow();
    void keptStreamHoldsOnlyThePicture_data();
    void keptStreamHoldsOnlyThePicture();
    void resavedSetHoldsOnlyThePictures();
};

void TestPngImage::loadedPixelsAreReadyToPaint_data()
{
    QTest::addColumn<QImage>("source");
    // The format expected after loading depends on transparency alone: sources with any must
    // arrive premultiplied, the others as RGB32, whether they came as palette, grey or 16-bit
    // samples.
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("RGB") << pattern(QImage::Format_RGB32) << QImage::Format_RGB32;
    QTest::newRow("RGBA") << pattern(QImage::Format_ARGB32) << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("palette") << pattern(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)
                             << QImage::Format_RGB32;
    QTest::newRow("palette with transparency")
        << pattern(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8)
        << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("grey") << pattern(QImage::Format_Grayscale8) << QImage::Format_RGB32;
    QTest::newRow("16 bits with alpha") << pattern(QImage::Format_RGBA64)
                                        << QImage::Format_ARGB32_Premultiplied;
}

// Each pass of an interlaced picture puts its pixels in their places,
// whatever passes its size leaves empty.
void TestPngImage::interlacedPixelsInPlace_data()
{
    QTest::addColumn<QSize>("size");

    // Small sizes leave some of the seven passes without pixels. A 2 x 1 picture has column 0 in
    // pass 1 and column 1 in pass 6, nothing else; a 1 x 9 picture uses passes 1, 3, 5 and 7. A
    // decoder that expects row data for an empty pass would lose its place in the stream.
    for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 9), QSize(7, 5), QSize(9, 17), QSize(100, 160)})
        QTest::addRow("%d x %d", size.width(), size.height()) << size;
}

void TestPngImage::interlacedPixelsInPlace()
{
    QFETCH(QSize, size);

    // Noise makes neighbouring pixels differ, so a pixel put in the wrong place shows up in the
    // comparison, which a flat picture would hide.
    const QImage source = noise(size.width(), size.height());
    const QByteArray png = crafted::interlacedPng(source);
    const TPNGObject picture = loaded(png);
    QCOMPARE(picture.image(), source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // An interlaced stream is kept as it came, not rewritten row by row.
    QCOMPARE(picture.encoded(), png);
}

void TestPngImage::loadedPixelsAreReadyToPaint()
{
    QFETCH(QImage, source);
    QFETCH(QImage::Format, format);

    const QByteArray png = crafted::encode(source, "png");
    const TPNGObject picture = loaded(png);
    QCOMPARE(picture.image().format(), format);
    QCOMPARE(picture.image(), source.convertToFormat(format));
    QCOMPARE(picture.width(), source.width());
    QCOMPARE(picture.height(), source.height());
    QCOMPARE(picture.encoded(), png);
}

void TestPngImage::failedLoadKeepsPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray png = crafted::encode(pattern(QImage::Format_RGB32), "png");
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("signature only") << png.left(8);
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end 7 bytes into the next
    // chunk: the size is known but there are no pixels.
    QTest::newRow("cut before the pixels") << png.left(40);
    QTest::newRow("JPEG data") << crafted::encode(pattern(QImage::Format_RGB32), "jpeg");
    QTest::newRow("header claiming 60000 x 60000") << crafted::pngClaiming({60000, 60000});
    // IEND carries no data: 4 bytes of length, 4 of type and 4 of checksum make the 12 removed
    // here. Removing 20 in the next row also takes the checksum and the last 4 data bytes of the
    // chunk before it.
    QTest::newRow("no IEND") << png.chopped(12);
    QTest::newRow("cut in its IDAT") << png.chopped(20);
    QTest::newRow("texts over the budget") << crafted::withChunks(png, crafted::tEXt(maxPngAncillaryBytes));
    // The budget applies to the sum of the chunks, so splitting the text into small pieces must
    // not get it accepted.
    QTest::newRow("many small texts over the budget")
        << crafted::withChunks(png, crafted::tEXt(1000).repeated(maxPngAncillaryBytes / 1000));
    // A capital first letter marks a PNG chunk as critical: a decoder that does not know it may
    // not skip it. The lower-case "zzZz" used further down is ancillary and may be dropped.
    QTest::newRow("unknown critical chunk") << crafted::withChunks(png, crafted::pngChunk("ZZZZ", "z"));
    // 600 * 600 pixels of 4 bytes are 1,440,000 bytes, and noise does not compress, so the stream
    // stays about that large.
    QTest::newRow("stream over the size limit") << crafted::encode(noise(600, 600), "png");
}

void TestPngImage::failedLoadKeepsPicture()
{
    QFETCH(QByteArray, bytes);

    // The original has transparency and the crafted bad streams come from other pictures, so a
    // load that replaced the pixels or the stream before failing would be noticed below.
    const QByteArray original = crafted::encode(pattern(QImage::Format_ARGB32), "png");
    TPNGObject picture = loaded(original);
    const QImage pixels = picture.image();
    QVERIFY_THROWS_EXCEPTION(EDecodeError, picture.loadFromBytes(bytes, QStringLiteral("bad")));
    QCOMPARE(picture.encoded(), original);
    QCOMPARE(picture.image(), pixels);
}

void TestPngImage::pixelsLoseTransparency_data()
{
    QTest::addColumn<QImage>("source");

    QTest::newRow("straight alpha") << pattern(QImage::Format_ARGB32);
    QTest::newRow("premultiplied alpha") << pattern(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("palette") << pattern(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("opaque") << pattern(QImage::Format_RGB888);
}

void TestPngImage::pixelsLoseTransparency()
{
    QFETCH(QImage, source);

    TPNGObject picture;
    picture.assignPixels(source);
    QCOMPARE(picture.image().format(), QImage::Format_RGB32);
    QCOMPARE(picture.image().size(), source.size());
    // The stream written for a set must decode to the same opaque pixels.
    const TPNGObject reread = loaded(picture.encoded());
    // RGB32 has no alpha to lose, so encoding and decoding must give back exactly the same pixels.
    QCOMPARE(reread.image(), picture.image());
    // Stops before column 6, the transparent one, where the colour left behind depends on the
    // source format. The other columns keep their colour and gain full alpha: at x = 3 that is
    // (90, 80, 90).
    for (int x = 0; x < 6; ++x)
        QCOMPARE(picture.image().pixel(x, 2), source.pixel(x, 2) | 0xFF000000u);
}

void TestPngImage::fileAndDevice()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.png"));
    QVERIFY(pattern(QImage::Format_RGB32).save(path, "png"));

    TPNGObject picture;
    QVERIFY_THROWS_EXCEPTION(EFOpenError, picture.loadFromFile(dir.filePath(QStringLiteral("none.png"))));
    // A failed first load must leave the object empty, not half filled.
    QVERIFY(picture.isEmpty());
    picture.loadFromFile(path);
    QCOMPARE(picture.image(), pattern(QImage::Format_RGB32));

    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    picture.saveToDevice(out);
    QCOMPARE(written, picture.encoded());

    QBuffer readOnly(&written);
    readOnly.open(QIODevice::ReadOnly);
    // Has to come before the write: QIODevice warns when asked to write to a read-only device, and
    // Qt Test fails the test if an announced message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    QVERIFY_THROWS_EXCEPTION(EWriteError, picture.saveToDevice(readOnly));
}

// Qt 6.4's reader turns an opaque grey of such a picture into alpha 0x25
// over (0, 166, 37); the transparent colour is compared at 16 bits, before
// the samples are brought to 8.
void TestPngImage::sixteenBitTransparentColour_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QRgb>("expected"); // premultiplied, as painted

    QTest::newRow("opaque grey") << 0 << qRgb(158, 158, 158);
    QTest::newRow("the transparent colour") << 1 << QRgb(0);
    // 0x9ABD differs from the transparent 0x9ABC only in its low byte. Both become 0x9A at 8 bits,
    // so a comparison made after the reduction would wrongly clear this pixel.
    QTest::newRow("one step from the transparent colour") << 2 << qRgb(0x12, 0x56, 0x9A);
    QTest::newRow("opaque white") << 3 << qRgb(255, 255, 255);
}

void TestPngImage::sixteenBitTransparentColour()
{
    QFETCH(int, column);
    QFETCH(QRgb, expected);

    const crafted::Rgb16 clear = {0x1234, 0x5678, 0x9ABC};
    const QList<crafted::Rgb16> row = {{0x9E9E, 0x9E9E, 0x9E9E}, clear, {0x1234, 0x5678, 0x9ABD},
                                       {0xFFFF, 0xFFFF, 0xFFFF}};
    // The same row twice gives a 4 x 2 picture, so each column is checked on a second row as well.
    const TPNGObject picture = loaded(crafted::png16WithTransparentColour(4, row + row, clear));
    QCOMPARE(picture.image().size(), QSize(4, 2));
    QCOMPARE(picture.image().format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y)
        QCOMPARE(picture.image().pixel(column, y), expected);
}

void TestPngImage::streamEndsAtIend_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("stream");

    const QByteArray png = crafted::encode(pattern(QImage::Format_ARGB32), "png");
    // This is a whole second PNG with text chunks of its own. The first IEND ends the stream, so
    // nothing of it may reach encoded().
    const QByteArray texts = crafted::withChunks(png, crafted::zTXtBomb(50'000'000) + crafted::tEXt(100));
    QTest::newRow("clean") << png << png;
    QTest::newRow("a megabyte after IEND") << png + QByteArray(1 << 20, '\xAB') << png;
    QTest::newRow("a second picture after IEND") << png + texts << png;
}

void TestPngImage::streamEndsAtIend()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, stream);

    const TPNGObject picture = loaded(bytes);
    QCOMPARE(picture.encoded(), stream);
    QCOMPARE(picture.image(), pattern(QImage::Format_ARGB32_Premultiplied));
}

// A set from elsewhere whose entries run past their pictures' IEND loads
// clean pictures, and saving it again writes only the streams.
void TestPngImage::setEntryLoadsUpToIend()
{
    const QByteArray png = crafted::encode(pattern(QImage::Format_RGB32), "png");
    const QByteArray tail(1000, 't');
    QByteArray file = crafted::assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, png + tail), QByteArray());

    // QBuffer works on the array it is given, without a copy, so the array must outlive it.
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    TCardImages images;
    QString name;
    QVERIFY(readCardsSet(in, images, name, QStringLiteral("tail.zdk")));
    for (const TPNGObject &picture : images)
        QCOMPARE(picture.encoded(), png);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeCardsSet(out, images, name, QStringLiteral("clean.zdk"));
    // The minimum size covers everything but the picture streams. A tail carried over would add
    // 1000 bytes for each picture.
    QCOMPARE(out.data().size(), CARDS_SET_MIN_SIZE + CARD_IMAGE_COUNT * png.size());
}

// Compressed data that goes on after the last row is never inflated: a
// megabyte of it holds a gigabyte of zeros, seconds of work for a decoder
// that looks for the end of the stream. A little is accepted, a lot refused;
// either way at once (the bound is loose: the machine may be busy).
void TestPngImage::stallingDataStopsAtTheLastRow_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    // Deflate shrinks zeros by about a thousand to one, which is how an entry of the largest size
    // can stand for a gigabyte.
    const qsizetype entry = qsizetype(maxCardsSetEntrySize);
    QTest::newRow("100 x 160, a gigabyte of zeros after the rows")
        << crafted::pngStallingAfterRows(100, 160, entry) << false;
    QTest::newRow("2048 x 2048, the rest of the megabyte after the rows")
        << crafted::pngStallingAfterRows(2048, 2048, entry) << false;
    QTest::newRow("100 x 160, eight megabytes of zeros after the rows")
        << crafted::pngStallingAfterRows(100, 160, 12 * 1024) << true;
    QTest::newRow("2048 x 2048, megabytes of zeros after the rows")
        << crafted::pngStallingAfterRows(2048, 2048, 16 * 1024) << true;
}

void TestPngImage::stallingDataStopsAtTheLastRow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    TPNGObject picture;
    QElapsedTimer timer;
    // Started just before the load, so that the time limit covers refusal as well as success.
    timer.start();
    if (accepted) {
        picture.loadFromBytes(bytes, QStringLiteral("stall"));
    } else {
        QVERIFY_THROWS_EXCEPTION(EDecodeError, picture.loadFromBytes(bytes, QStringLiteral("stall")));
    }
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    if (!accepted)
        return;
    QImage grey(picture.image().size(), QImage::Format_RGB32);
    grey.fill(qRgb(0x80, 0x80, 0x80));
    QCOMPARE(picture.image(), grey);
    QVERIFY(crafted::holdsOnlyPictureChunks(picture.encoded()));
    // The surplus after the rows must not be kept, so the accepted stream is encoded again and
    // differs from the input.
    QVERIFY(picture.encoded() != bytes);
}

// A stream that holds only its picture is kept byte for byte; any other is
// written afresh from its pixels with nothing but the picture's chunks.
void TestPngImage::keptStreamHoldsOnlyThePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("keptAsItCame");

    const QByteArray png = crafted::encode(pattern(QImage::Format_ARGB32), "png");
    QByteArray zTXtBombs;
    for (int i = 0; i < 20; ++i)
        zTXtBombs += crafted::zTXtBomb(7'000'000);
    // The length 4 is needed: the literal starts with a zero byte, at which a QByteArray built
    // without a length would stop. gAMA holds the gamma times 100,000, here 0xB18F = 45455.
    const QByteArray gamma = crafted::pngChunk("gAMA", QByteArray("\0\0\xB1\x8F", 4))
        + crafted::pngChunk("sRGB", QByteArray(1, '\0'));
    // An iCCP chunk is a name ended by a zero byte, a compression method, 0 for deflate, then a
    // zlib stream. Length 4 takes the zero that ends "icc", and mid(4) drops the size that
    // qCompress puts in front of its zlib data.
    const QByteArray profile = crafted::pngChunk(
        "iCCP", QByteArray("icc", 4) + '\0' + qCompress(QByteArray(100'000, 'p'), 9).mid(4));

    QTest::newRow("as Qt writes it") << png << true;
    QTest::newRow("palette with transparency")
        << crafted::encode(pattern(QImage::Format_ARGB32).convertToFormat(QImage::Format_Indexed8), "png")
        << true;
    // The chunk that names the transparent colour belongs to the picture: without it the pixel {1,
    // 2, 3} would turn opaque. It must therefore not cause a rewrite.
    QTest::newRow("16 bits with a transparent colour")
        << crafted::png16WithTransparentColour(2, {{1, 2, 3}, {0x1234, 0x5678, 0x9ABC}}, {1, 2, 3}) << true;
    QTest::newRow("twenty zTXt bombs") << crafted::withChunks(png, zTXtBombs) << false;
    QTest::newRow("texts after the pixels")
        << crafted::withChunksBeforeIend(png, crafted::tEXt(100) + crafted::zTXtBomb(1'000'000)) << false;
    QTest::newRow("gAMA and sRGB") << crafted::withChunks(png, gamma) << false;
    QTest::newRow("colour profile") << crafted::withChunks(png, profile) << false;
    QTest::newRow("unknown ancillary chunk") << crafted::withChunks(png, crafted::pngChunk("zzZz", "z")) << false;
    // PNG joins consecutive IDAT chunks into one zlib stream, so these 100 bytes lie beyond its
    // end and belong to no row.
    QTest::newRow("data after the compressed stream")
        << crafted::withChunksBeforeIend(png, crafted::pngChunk("IDAT", QByteArray(100, 'x'))) << false;
    QTest::newRow("zeros compressed after the rows") << crafted::pngStallingAfterRows(7, 5, 12 * 1024) << false;
}

void TestPngImage::keptStreamHoldsOnlyThePicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keptAsItCame);

    const TPNGObject picture = loaded(bytes);
    const QByteArray stored = picture.encoded();
    QCOMPARE(stored == bytes, keptAsItCame);
    QVERIFY(crafted::holdsOnlyPictureChunks(stored));
    const TPNGObject reread = loaded(stored);
    QCOMPARE(reread.image(), picture.image());
    // What was written afresh must itself count as holding only its picture, so that loading and
    // saving again changes nothing more.
    QCOMPARE(reread.encoded(), stored);
}

// A set from elsewhere whose pictures carry texts is written again with
// only the pictures, which read back as they were.
void TestPngImage::resavedSetHoldsOnlyThePictures()
{
    const QByteArray png = crafted::encode(pattern(QImage::Format_ARGB32), "png");
    const QByteArray bombed = crafted::withChunks(png, crafted::zTXtBomb(7'000'000).repeated(20));
    QByteArray file = crafted::assembleSet(QList<QByteArray>(CARD_IMAGE_COUNT, bombed), QByteArray("Bombes"));

    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    TCardImages images;
    QString name;
    QVERIFY(readCardsSet(in, images, name, QStringLiteral("bombes.zdk")));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeCardsSet(out, images, name, QStringLiteral("propre.zdk"));

    QByteArray saved = out.data();
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        // Each entry holds the stream's size at byte 4 and its offset at byte 8. Reading them from
        // the saved bytes checks what was really written, independently of readCardsSet.
        const quint32 size = crafted::entryField(saved, e, 4);
        const quint32 offset = crafted::entryField(saved, e, 8);
        QVERIFY(crafted::holdsOnlyPictureChunks(saved.mid(offset, size)));
    }
    QBuffer back(&saved);
    back.open(QIODevice::ReadOnly);
    TCardImages reread;
    QVERIFY(readCardsSet(back, reread, name, QStringLiteral("propre.zdk")));
    // The pictures must survive both trips, read from the crafted set, written, then read again,
    // with the transparent column still transparent.
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        QCOMPARE(reread[s].image(), pattern(QImage::Format_ARGB32_Premultiplied));
}

// Runs without a GUI application: QImage needs no display, so the tests work on a machine that has
// none.
QTEST_GUILESS_MAIN(TestPngImage)
#include "tst_pngimage.moc"
