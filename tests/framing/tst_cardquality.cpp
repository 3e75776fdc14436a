/*
 * Measures how faithfully PhotoSource turns a framed photo into a card and into its larger,
 * sharper version. Generated scenes and stripes are encoded in memory, loaded through fromBytes
 * and framed with FrameGeometry. The results are then held against a Lanczos reduction of the
 * whole decoded photo, against an even grey, or against each other. A last table checks the size
 * chosen for the sharper version by arithmetic alone, without any picture.
 */
#include "photofixtures.h"
#include "photosource.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QtTest>

#include <cmath>

using namespace photofixtures;

namespace {

// Where the frame lies, as a user leaves it: zoom is a multiple of the
// fill's zoom (1: the fill itself), pan in card pixels after the zoom.
struct Framing {
    // Counted in quarter turns, clockwise when positive.
    int turns = 0;
    double zoomTimesFill = 1;
    QPointF pan;
};

FrameGeometry framed(QSize photo, const Framing &f)
{
    // The order matters. Turning changes the fill's zoom, from 160/3000 to 0.04 for a 4000x3000
    // photo, so the factor must multiply the zoom read after the turn. The pan comes last because
    // its card pixels are converted at the final zoom, and the room to move depends on it.
    FrameGeometry g(photo);
    g.rotate(f.turns);
    g.setZoom(g.zoom() * f.zoomTimesFill);
    g.panBy(f.pan);
    return g;
}

// The photo decoded whole, at full size, turned as the frame turns it.
QImage wholeTurned(const QByteArray &bytes, const char *format, int turns)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Applies the orientation stored in the file before the frame's own turns are added. The fixed
    // RGB32 format gives every reference the same pixel layout, whichever decoder produced it.
    reader.setAutoTransform(true);
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    return image.transformed(QTransform().rotate(90.0 * turns));
}

// Rows of one size and format share their photo: drawing and encoding a
// 12-megapixel scene is most of a row's time.
QByteArray scenePhoto(QSize size, const QByteArray &format)
{
    // Lives as long as the process, so the three tests that share one table also share its photos.
    // The key holds all that the bytes depend on, as in "4000x3000.jpeg"; a further parameter,
    // such as the quality, would have to join it.
    static QHash<QString, QByteArray> made;
    const QString key = QStringLiteral("%1x%2.%3").arg(size.width()).arg(size.height()).arg(QString::fromLatin1(format));
    if (!made.contains(key))
        made.insert(key, encode(scene(size), format.constData(), 95));
    return made.value(key);
}

struct Grey {
    double mean = 0;
    double deviation = 0;
};

// Pools the three channels of every pixel and takes the deviation as the root of the mean square
// minus the squared mean. Half the values at 0 and half at 255 give a mean of 127.5 and also a
// deviation of 127.5, while a flat grey gives 0. A null card has n = 0 and a NaN mean, which fails
// the caller's check of the mean.
Grey greyOf(const QImage &card)
{
    double sum = 0, squares = 0;
    const double n = 3.0 * card.width() * card.height();
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            const QRgb p = card.pixel(x, y);
            for (int v : {qRed(p), qGreen(p), qBlue(p)}) {
                sum += v;
                squares += double(v) * v;
            }
        }
    }
    const double mean = sum / n;
    // Rounding can push the difference slightly below zero for an even picture; without the clamp
    // the root would be NaN.
    return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

} // namespace

// Lets QTest store a Framing in a data column and QFETCH read it back. It has to stand outside the
// unnamed namespace, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(Framing)

class CardQualityTest : public QObject {
    Q_OBJECT

private slots:
    void matchesAFullResolutionReference_data();
    void matchesAFullResolutionReference();
    void stripesGiveAnEvenGrey_data();
    void stripesGiveAnEvenGrey();
    // Qt Test finds rows by the test's name plus _data, so sharing a table takes a forwarding slot
    // for each test.
    void sharpMatchesAFullResolutionReference_data() { matchesAFullResolutionReference_data(); }
    void sharpMatchesAFullResolutionReference();
    void cardAndSharpAgree_data() { matchesAFullResolutionReference_data(); }
    void cardAndSharpAgree();
    void sharpSizeFollowsTheFrame_data();
    void sharpSizeFollowsTheFrame();
};

void CardQualityTest::matchesAFullResolutionReference_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<Framing>("framing");
    QTest::newRow("jpeg 4000x3000, fill") << QSize(4000, 3000) << QByteArray("jpeg") << Framing{};
    // Four times the fill is a zoom of about 0.213 and a frame of 468.75x750 photo pixels. The pan
    // of 400 card pixels asks for 1875 photo pixels each way, more than there is, so the frame
    // stops in the top left corner.
    QTest::newRow("jpeg 4000x3000, zoomed in a corner") << QSize(4000, 3000) << QByteArray("jpeg") << Framing{0, 4, {400, 400}};
    QTest::newRow("jpeg 4000x3000, turned, zoomed") << QSize(4000, 3000) << QByteArray("jpeg") << Framing{1, 1.6, {-30, 60}};
    // The factor of 100 asks for far more than is allowed and is cut to a zoom of 1, where the
    // frame covers exactly 100x160 photo pixels and nothing has to be reduced.
    QTest::newRow("jpeg 2400x1800, one to one") << QSize(2400, 1800) << QByteArray("jpeg") << Framing{3, 100, {-500, -500}};
    QTest::newRow("jpeg 1003x751, fill") << QSize(1003, 751) << QByteArray("jpeg") << Framing{};
    QTest::newRow("png 1500x1100, fill") << QSize(1500, 1100) << QByteArray("png") << Framing{};
    QTest::newRow("png 1500x1100, zoomed") << QSize(1500, 1100) << QByteArray("png") << Framing{2, 3, {20, 10}};
    QTest::newRow("webp 1600x1200, fill") << QSize(1600, 1200) << QByteArray("webp") << Framing{};
    // Read at a reduced scale and over the frame's part alone, as a JPEG is.
    QTest::newRow("webp 1600x1200, zoomed in a corner") << QSize(1600, 1200) << QByteArray("webp") << Framing{0, 4, {400, 400}};
    QTest::newRow("webp 1001x751, turned, zoomed") << QSize(1001, 751) << QByteArray("webp") << Framing{1, 2.2, {-40, 30}};
    QTest::newRow("png 60x90, enlarged") << QSize(60, 90) << QByteArray("png") << Framing{};
}

void CardQualityTest::matchesAFullResolutionReference()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(Framing, framing);
    const QByteArray bytes = scenePhoto(size, format);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, QStringLiteral("photo.") + format);
    const FrameGeometry g = framed(photo.size(), framing);
    const QImage card = photo.renderCard(g, Qt::magenta);
    // The reference takes the slow way: decode everything, turn it, then filter the frame's area.
    // It uses the rotation and frame of the same geometry, so a difference in result comes from
    // the rendering and not from the placing.
    const QImage reference = lanczosReference(wholeTurned(bytes, format, g.rotation()), g.frame(), card.size());
    const double db = psnr(card, reference);
    qInfo("PSNR %.1f dB", db);
    // With the usual peak of 255, 35 dB is a root mean square error of about 4.5 levels.
    QVERIFY2(db >= 35, qPrintable(QStringLiteral("%1 dB").arg(db)));
}

void CardQualityTest::stripesGiveAnEvenGrey_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::Orientation>("stripes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<Framing>("framing");
    QTest::newRow("png, vertical, fill") << QSize(1200, 1600) << Qt::Vertical << QByteArray("png") << Framing{};
    QTest::newRow("png, horizontal, fill") << QSize(1600, 1200) << Qt::Horizontal << QByteArray("png") << Framing{};
    // Zoom 0.1 times 2.3 puts about 4.35 photo pixels on a card pixel. Such uneven ratios are
    // where a careless reduction turns fine stripes into visible bands.
    QTest::newRow("png, vertical, zoomed") << QSize(1200, 1600) << Qt::Vertical << QByteArray("png") << Framing{0, 2.3, {}};
    QTest::newRow("png, turned") << QSize(1600, 1200) << Qt::Vertical << QByteArray("png") << Framing{1, 1.7, {}};
    QTest::newRow("jpeg, vertical, fill") << QSize(4000, 3000) << Qt::Vertical << QByteArray("jpeg") << Framing{};
    QTest::newRow("jpeg, horizontal, zoomed") << QSize(4000, 3000) << Qt::Horizontal << QByteArray("jpeg") << Framing{0, 2.7, {}};
    QTest::newRow("bmp, small, fill") << QSize(520, 700) << Qt::Horizontal << QByteArray("bmp") << Framing{};
}

void CardQualityTest::stripesGiveAnEvenGrey()
{
    QFETCH(QSize, size);
    QFETCH(Qt::Orientation, stripes);
    QFETCH(QByteArray, format);
    QFETCH(Framing, framing);
    // The namespace is spelled out because the fetched variable stripes hides the function of that
    // name.
    const QByteArray bytes = encode(photofixtures::stripes(size, stripes), format.constData(), 95);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, QStringLiteral("stripes.") + format);
    const QImage card = photo.renderCard(framed(photo.size(), framing), Qt::magenta);
    const Grey grey = greyOf(card);
    qInfo("mean %.2f, deviation %.2f", grey.mean, grey.deviation);
    // The two limits catch different faults: the mean shows a shift in brightness, the deviation
    // shows bands left by aliasing, which can average out to the right grey.
    QVERIFY2(std::abs(grey.mean - 127.5) <= 3, qPrintable(QString::number(grey.mean)));
    QVERIFY2(grey.deviation <= 4, qPrintable(QString::number(grey.deviation)));
}

void CardQualityTest::sharpMatchesAFullResolutionReference()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(Framing, framing);
    const QByteArray bytes = scenePhoto(size, format);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, QStringLiteral("photo.") + format);
    const FrameGeometry g = framed(photo.size(), framing);
    const QImage sharp = photo.renderSharp(g, Qt::magenta);
    const QSize sharpSize = PhotoSource::sharpSize(g);
    // No larger version exists when the frame has too few photo pixels, as in the one to one row
    // and the enlarged 60x90 row. The picture must then be null, and there is nothing to compare.
    if (sharpSize.isEmpty()) {
        QVERIFY(sharp.isNull());
        return;
    }
    QCOMPARE(sharp.size(), sharpSize);
    const QImage reference = lanczosReference(wholeTurned(bytes, format, g.rotation()), g.frame(), sharpSize);
    const double db = psnr(sharp, reference);
    qInfo("%dx%d, PSNR %.1f dB", sharpSize.width(), sharpSize.height(), db);
    QVERIFY2(db >= 35, qPrintable(QStringLiteral("%1 dB").arg(db)));
}

// What a slot stores: the card is the sharper version reduced, and the
// stored sharper version, decoded as a screen draws it at the card's size,
// shows that card again but for the JPEG's loss.
void CardQualityTest::cardAndSharpAgree()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(Framing, framing);
    const PhotoSource photo = PhotoSource::fromBytes(scenePhoto(size, format), QStringLiteral("photo.") + format);
    const FrameGeometry g = framed(photo.size(), framing);
    const MadeCard made = photo.makeCard(g, Qt::magenta);
    const QImage card = photo.renderCard(g, Qt::magenta);
    // Compared pixel for pixel: storing a card and merely drawing it must give the same picture.
    QCOMPARE(made.picture, card);
    QCOMPARE(made.sharp.Size, PhotoSource::sharpSize(g));
    if (made.sharp.isEmpty())
        return;
    QCOMPARE(made.sharp.Format, SharpFormat::Jpeg);
    // Also exact, because renderSharp's picture has not been through the JPEG coding. Only the two
    // measurements below include that loss.
    QCOMPARE(card, reducePicture(photo.renderSharp(g, Qt::magenta), card.size()));
    // Decodes at full size and then reduces with the same filter as the card, so only the JPEG's
    // loss counts and 40 dB is demanded, an error of about 2.6 levels. Decoding straight to the
    // card's size, as measured next, reduces differently and is allowed 35 dB.
    const double whole = psnr(reducePicture(decodeSharpPicture(made.sharp, made.sharp.Size), card.size()), card);
    const double drawn = psnr(decodeSharpPicture(made.sharp, card.size()), card);
    qInfo("%lld bytes; PSNR %.1f dB decoded whole, %.1f dB decoded at the card's size",
          qint64(made.sharp.Data.size()), whole, drawn);
    QVERIFY2(whole >= 40, qPrintable(QStringLiteral("%1 dB").arg(whole)));
    QVERIFY2(drawn >= 35, qPrintable(QStringLiteral("%1 dB").arg(drawn)));
}

void CardQualityTest::sharpSizeFollowsTheFrame_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<double>("zoomTimesFill");
    QTest::addColumn<QSize>("sharp");
    // The frame is 1875x3000 photo pixels, but the size stops at 600x960, six times the card each
    // way.
    QTest::newRow("a large photo: the largest") << QSize(4000, 3000) << false << 1.0 << QSize(600, 960);
    QTest::newRow("a panorama fitted: the largest") << QSize(8000, 2000) << true << 1.0 << QSize(600, 960);
    QTest::newRow("the frame's own pixels") << QSize(640, 400) << false << 1.0 << QSize(250, 400);
    QTest::newRow("zoomed in: fewer pixels") << QSize(640, 400) << false << 1.25 << QSize(200, 320);
    // The frame is 469.375x751. Sizes are whole multiples of 5x8, which keeps the card's shape
    // exact: 93 steps give 465x744, and a 94th would need a height of 752.
    QTest::newRow("an odd frame: rounded down") << QSize(1003, 751) << false << 1.0 << QSize(465, 744);
    QTest::newRow("a card and a fifth") << QSize(120, 192) << false << 1.0 << QSize(120, 192);
    QTest::newRow("a few pixels beyond the card") << QSize(105, 168) << false << 1.0 << QSize(105, 168);
    // The frame is 103.75x166, which holds 20 steps of 5x8. That is 100x160, no larger than the
    // card itself, so the size is empty.
    QTest::newRow("a pixel short") << QSize(104, 166) << false << 1.0 << QSize();
    QTest::newRow("a pixel a card pixel") << QSize(4000, 3000) << false << 100.0 << QSize();
    QTest::newRow("enlarged") << QSize(60, 90) << false << 1.0 << QSize();
}

void CardQualityTest::sharpSizeFollowsTheFrame()
{
    QFETCH(QSize, photo);
    QFETCH(bool, fit);
    QFETCH(double, zoomTimesFill);
    QFETCH(QSize, sharp);
    FrameGeometry g(photo);
    // Fitting comes before the zoom is read, so the factor multiplies the zoom of the mode in use.
    if (fit)
        g.fit();
    g.setZoom(g.zoom() * zoomTimesFill);
    QCOMPARE(PhotoSource::sharpSize(g), sharp);
}

QTEST_GUILESS_MAIN(CardQualityTest)
#include "tst_cardquality.moc"
