#include "craftedpictures.h"
#include "pngimage.h"
#include "errors.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage pattern(QImage::Format format)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(30 * x, 40 * y, 90, x == 6 ? 0 : 255));
    }
    return image.convertToFormat(format);
}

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
    void failedLoadKeepsPicture_data();
    void failedLoadKeepsPicture();
    void pixelsLoseTransparency_data();
    void pixelsLoseTransparency();
    void fileAndDevice();
};

void TestPngImage::loadedPixelsAreReadyToPaint_data()
{
    QTest::addColumn<QImage>("source");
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
    QTest::newRow("cut before the pixels") << png.left(40);
    QTest::newRow("JPEG data") << crafted::encode(pattern(QImage::Format_RGB32), "jpeg");
    QTest::newRow("header claiming 60000 x 60000") << crafted::pngClaiming({60000, 60000});
}

void TestPngImage::failedLoadKeepsPicture()
{
    QFETCH(QByteArray, bytes);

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
    QCOMPARE(reread.image(), picture.image());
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    QVERIFY_THROWS_EXCEPTION(EWriteError, picture.saveToDevice(readOnly));
}

QTEST_GUILESS_MAIN(TestPngImage)
#include "tst_pngimage.moc"
