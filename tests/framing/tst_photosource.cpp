/*
 * Feeds photo bytes and files to PhotoSource and checks the size, the preview, the 100 x 160 card,
 * or the French refusal that comes back. Helpers at the top build pictures and break encoded files
 * in exact places, mostly by editing bytes at known offsets. Most tests are pairs: a slot ending
 * in _data fills a table of rows and its namesake fetches one row, makes a photo from it and
 * compares. Bytes go in through fromBytes; files, progress and cancelling go through open.
 * Refusals are caught by outcomes::of, which turns them into a kind and a message to compare.
 */
#include "craftedphotos.h"
#include "craftedpictures.h"
#include "fixtures.h"
#include "framepainting.h"
#include "outcomes.h"
#include "photofixtures.h"
#include "photosource.h"
#include "pngimage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace photofixtures;

namespace {

using fixtures::meanDifference;

// Each channel is compared on its own and alpha is ignored, so with a tolerance of 3 a colour may
// be off by 3 in red, green and blue at once and still pass.
bool nearColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Four colours need two bits a pixel, so the LZW codes start at 3 bits, with 4 as the clear code
// and 5 as the end code. The crafted GIFs below depend on these values and on the table being 4 x
// 3 = 12 bytes; another palette size would break them.
const std::array<QRgb, 4> gifPalette = {qRgb(230, 40, 40), qRgb(40, 40, 230), qRgb(250, 250, 250), qRgb(20, 160, 60)};

// Paints 8 x 8 squares whose colour steps along the palette. Pixel (16, 8) with shift 0 takes
// entry 2 + 1 = 3, and with shift 1 entry 4 % 4 = 0. Two frames whose shifts differ by one
// therefore differ at each pixel, which shows at once which frame was read.
QImage gifFrame(QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, gifPalette[size_t((x / 8 + y / 8 + shift) % 4)]);
    }
    return image;
}

// The first `share` of the bytes.
QByteArray cut(const QByteArray &bytes, double share)
{
    // The product is truncated, so 0.6 of 1001 bytes keeps 600.
    return bytes.left(qsizetype(bytes.size() * share));
}

// A PNG whose IDAT lost its second half, with the chunk's length and CRC
// made right again: only the pixel data itself tells it ends early.
QByteArray pngWithShortIdat(const QImage &image)
{
    const QByteArray png = crafted::encode(image, "png");
    // The four bytes before a chunk's type hold its big-endian length, so the chunk starts there
    // and its data eight bytes later. The search stops at the first IDAT and what follows it is
    // dropped, so an image must be small or cut knowingly: just half of that first chunk survives.
    const qsizetype at = png.indexOf("IDAT") - 4;
    const qint64 length = qFromBigEndian<quint32>(png.constData() + at);
    const QByteArray data = png.mid(at + 8, qsizetype(length / 2));
    return png.left(at) + crafted::pngChunk("IDAT", data) + crafted::pngChunk("IEND", {});
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The progressive JPEG with its frame header (SOF2) announcing another size.
QByteArray progressiveClaiming(const QImage &image, quint16 width, quint16 height)
{
    QByteArray jpeg = progressiveJpeg(image);
    // A JPEG frame header is the marker (2 bytes), its length (2), the precision (1), then the
    // height and the width, hence offsets 5 and 7 in that order. The scans are left as they were,
    // so the header alone claims the new size. The input must be progressive, or the marker is not
    // there to be found.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    qToBigEndian(height, jpeg.data() + sof + 5);
    qToBigEndian(width, jpeg.data() + sof + 7);
    return jpeg;
}

// The JPEG with its scan repeated until it has `scans` of them.
QByteArray jpegWithScans(const QByteArray &jpeg, int scans)
{
    // Takes everything from the first scan header up to the two-byte end marker as one scan. That
    // holds for a baseline JPEG with a single interleaved scan; with a progressive one the
    // repeated part would contain several scans and the count would be wrong.
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray scan = jpeg.mid(sos, jpeg.size() - 2 - sos);
    return jpeg.left(sos) + scan.repeated(scans) + jpeg.right(2);
}

// A picture of one colour, which a JPEG keeps in its DC coefficients
// alone.
QImage flat(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A GIF whose codes stop after half its picture, with the end code.
QByteArray gifEndingEarly()
{
    // Works on the finished GIF: gathers the LZW codes out of their length-prefixed blocks, halves
    // them, then packs them into blocks again.
    QByteArray bytes = gif({gifFrame(QSize(64, 48), 0)}, gifPalette);
    // The codes are 3 bits wide throughout; cut the data blocks' contents
    // in the middle and close them with an end code (5) and a terminator.
    const qsizetype data = 13 + 12 + 10 + 1; // header, table, descriptor, code size
    QByteArray codes;
    // Each block starts with its length and a zero length ends the list. The cast matters where
    // char is signed: a length above 127 would turn negative and the walk would go backwards.
    for (qsizetype at = data; bytes[at] != '\0'; at += 1 + static_cast<unsigned char>(bytes[at]))
        codes += bytes.mid(at + 1, static_cast<unsigned char>(bytes[at]));
    // Eight codes of 3 bits fill 3 bytes. Cutting at a multiple of 3 leaves no half code, so the
    // end code added next starts on a byte boundary: 1000 bytes give 500, then 498.
    codes.truncate(codes.size() / 2 / 3 * 3); // whole groups of eight codes
    // GIF packs codes from the low bits up, so the byte 5 gives 101 as its first three bits, the
    // end code.
    codes += char(5);
    QByteArray cut = bytes.left(data);
    // A block's length is one byte, so 255 is the most it can carry; the last block takes what is
    // left.
    for (qsizetype at = 0; at < codes.size(); at += 255)
        cut += char(codes.mid(at, 255).size()) + codes.mid(at, 255);
    // The zero length closes the data blocks and 0x3B is the GIF trailer, so the container is
    // complete and just the picture is short.
    return cut + '\0' + char(0x3B);
}

// Clear codes, and nothing else, for a 64 x 48 picture.
QByteArray gifOfClearCodes()
{
    QByteArray bytes = gif({gifFrame(QSize(64, 48), 0)}, gifPalette);
    const qsizetype data = 13 + 12 + 10 + 1;
    // 3-bit clear codes (4): 100 100 100 100 100 100 100 100, in 3 bytes.
    const QByteArray clears = QByteArray("\x24\x49\x92", 3).repeated(85);
    QByteArray made = bytes.left(data);
    // A block is 3 x 85 = 255 bytes, the longest allowed, and holds 680 whole codes. A hundred of
    // them make 68,000 clears that never produce a pixel, so a reader that waits for pixels to
    // count its progress gets none.
    for (int i = 0; i < 100; ++i)
        made += char(clears.size()) + clears;
    return made + '\0' + char(0x3B);
}

QByteArray pdf()
{
    return QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n%%EOF\n");
}

QByteArray webPage()
{
    return QByteArray("<!DOCTYPE html>\n<html><head><title>photo.jpg</title></head><body>Not Found</body></html>\n");
}

QByteArray tiff()
{
    // The length is passed because the header contains zero bytes, at which a plain string would
    // end. It is a little-endian TIFF header pointing to offset 8, followed by zeros.
    return QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(200, '\0');
}

// Qt's 24-bit BMP with its last rows gone.
QByteArray bmpMissingRows(const QImage &image)
{
    // The header still announces the full height. BMP rows run from the bottom up, so the missing
    // fifth is the top of the picture.
    return cut(crafted::encode(image, "bmp"), 0.8);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in this order. A slot
// named like another plus _data is not a test: it runs first and fills the table, and its namesake
// then runs once for each row. A renamed test must keep the two names in step, or its QFETCH calls
// find no data.
class PhotoSourceTest : public QObject {
    Q_OBJECT

private slots:
    void readsEachFormat_data();
    void readsEachFormat();
    void gifGivesItsFirstFrame();
    void extremeShapes_data();
    void extremeShapes();
    void appliesTheOrientationTag_data();
    void appliesTheOrientationTag();
    void convertsColourProfilesToSrgb_data();
    void convertsColourProfilesToSrgb();
    void refusesHostileBytes_data();
    void refusesHostileBytes();
    void textChunksAreNeverInflated();
    void pastFindingsGiveAPhotoOrAReason_data();
    void pastFindingsGiveAPhotoOrAReason();
    void opensOnlyRegularFiles_data();
    void opensOnlyRegularFiles();
    void readsOddButWholeFiles_data();
    void readsOddButWholeFiles();
    void reads16BitRgbaPngOf30Megapixels();
    void reportsProgressAndCancels();
    void stopsWithinTheDecode_data();
    void stopsWithinTheDecode();
    void opensNamesThatAreNotUtf8();
    void fitFillsTheBorder();
    void paintsTheFrameFromThePreview_data();
    void paintsTheFrameFromThePreview();
    void cardBecomesACleanPng();
    void nameFiltersListWhatIsRead();
};

void PhotoSourceTest::readsEachFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = scene(QSize(300, 200));
    QTest::newRow("jpg") << "photo.jpg" << encode(picture, "jpeg", 95);
    // The extension must be recognised whatever its case.
    QTest::newRow("JPEG in capitals") << "PHOTO.JPEG" << encode(picture, "jpeg", 95);
    QTest::newRow("png") << "photo.png" << encode(picture, "png");
    QTest::newRow("bmp") << "photo.bmp" << encode(picture, "bmp");
    QTest::newRow("webp") << "photo.webp" << encode(picture, "webp", 95);
    QTest::newRow("progressive jpeg") << "web.jpg" << progressiveJpeg(picture);
    // The same picture stored with an alpha channel must come out with the same colours as the
    // plain PNG.
    QTest::newRow("png with transparency over white")
        << "clear.png" << encode(picture.convertToFormat(QImage::Format_ARGB32), "png");
}

void PhotoSourceTest::readsEachFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    const QImage picture = scene(QSize(300, 200));
    const PhotoSource photo = PhotoSource::fromBytes(bytes, fileName);
    QCOMPARE(photo.size(), QSize(300, 200));
    QCOMPARE(photo.preview().size(), QSize(300, 200));
    // The 300 x 200 photo is not reduced for its preview, so the two can be compared pixel by
    // pixel. A mean below 3 leaves room for the loss of JPEG and WebP at quality 95.
    QVERIFY2(meanDifference(photo.preview(), picture) < 3, fileName.toUtf8());
    const QImage card = photo.renderCard(FrameGeometry(photo.size()), Qt::black);
    QCOMPARE(card.size(), QSize(100, 160));
    QCOMPARE(card.format(), QImage::Format_RGB32);
}

void PhotoSourceTest::gifGivesItsFirstFrame()
{
    const QSize size(64, 48);
    const QImage first = gifFrame(size, 0);
    const PhotoSource photo = PhotoSource::fromBytes(gif({first, gifFrame(size, 1)}, gifPalette), "anim.gif");
    QCOMPARE(photo.size(), size);
    // GIF keeps palette colours exactly, so the difference must be zero; a pixel taken from the
    // second frame would raise it.
    QCOMPARE(meanDifference(photo.preview(), first), 0.0);
}

void PhotoSourceTest::extremeShapes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("one pixel") << QSize(1, 1) << QByteArray("png");
    QTest::newRow("5 x 4000 jpeg") << QSize(5, 4000) << QByteArray("jpeg");
    QTest::newRow("3000 x 3 jpeg") << QSize(3000, 3) << QByteArray("jpeg");
    QTest::newRow("2 x 5000 png") << QSize(2, 5000) << QByteArray("png");
    QTest::newRow("5 x 20000 jpeg") << QSize(5, 20000) << QByteArray("jpeg");
}

// Very thin pictures put rounding to the test: a side of 3 or 5 pixels must not shrink to nothing
// in a preview bounded by previewSide.
void PhotoSourceTest::extremeShapes()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(90, 150, 210));
    const PhotoSource photo = PhotoSource::fromBytes(encode(picture, format.constData(), 100), "forme." + format);
    QCOMPARE(photo.size(), size);
    QVERIFY(!photo.preview().isNull());
    QVERIFY(std::max(photo.preview().width(), photo.preview().height()) <= previewSide);
    // The card's centre shows the photo, in either mode, wherever the photo
    // is wider than a few card pixels.
    FrameGeometry g(size);
    // The geometry is kept from one pass to the next: the first pass uses it as built, the second
    // after fit(), whose zoom limits are read afresh. The middle zoom is the geometric mean,
    // halfway between the limits as a ratio.
    for (const bool fit : {false, true}) {
        if (fit)
            g.fit();
        for (double zoom : {g.minZoom(), std::sqrt(g.minZoom() * g.maxZoom()), g.maxZoom()}) {
            g.setZoom(zoom);
            // Below three card pixels the border would mix into the centre. A 3000 x 3 photo at
            // zoom 0.5 covers 1.5 card pixels in height and is skipped; at zoom 1 it covers 3 and
            // is checked.
            if (std::min(size.width(), size.height()) * g.zoom() < 3)
                continue;
            const QRgb centre = photo.renderCard(g, Qt::black).pixel(50, 80);
            QVERIFY2(nearColour(centre, qRgb(90, 150, 210), 3), qPrintable(describe(centre)));
        }
    }
}

void PhotoSourceTest::appliesTheOrientationTag_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("zoom"); // 0: the fill
    for (int o = 1; o <= 8; ++o) {
        // The fill comes from the preview; 0.15 reads half the size, 0.5 the
        // full size, both only the frame's corner of the photo.
        for (double zoom : {0.0, 0.15, 0.5})
            QTest::addRow("orientation %d, zoom %.2f", o, zoom) << o << zoom;
    }
}

// Stores the picture turned for the tag, then expects the photo to come out upright. The reference
// is computed from the upright picture, so a wrong turn or a missed mirror lowers the score well
// beyond what JPEG loss does.
void PhotoSourceTest::appliesTheOrientationTag()
{
    QFETCH(int, orientation);
    QFETCH(double, zoom);
    // Static, so that the large scene is drawn once and shared by the rows. Its sides differ, so
    // swapping width and height for a quarter turn shows in the size check.
    static const QImage shown = scene(QSize(1800, 2400));
    const QByteArray bytes = withExifOrientation(encode(storedFor(shown, orientation), "jpeg", 95), orientation);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, "sideways.jpg");
    QCOMPARE(photo.size(), shown.size());
    FrameGeometry g(photo.size());
    if (zoom > 0) {
        g.setZoom(zoom);
        g.panBy(QPointF(-5000, 5000)); // the bottom-left corner
    }
    const QImage card = photo.renderCard(g, Qt::magenta);
    // The reference uses the frame as the geometry holds it after the pan, so both sides cover the
    // same part of the photo.
    const double db = psnr(card, lanczosReference(shown, g.frame(), card.size()));
    QVERIFY2(db >= 35, qPrintable(QStringLiteral("%1 dB").arg(db)));
}

// The last two rows are controls: with an sRGB profile or none, the stored values must come back
// unchanged.
void PhotoSourceTest::convertsColourProfilesToSrgb_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QColorSpace>("space");
    const QColorSpace p3(QColorSpace::DisplayP3);
    const QColorSpace adobe(QColorSpace::AdobeRgb);
    QTest::newRow("jpeg, Display P3") << QByteArray("jpeg") << p3;
    QTest::newRow("jpeg, Adobe RGB") << QByteArray("jpeg") << adobe;
    QTest::newRow("png, Display P3") << QByteArray("png") << p3;
    QTest::newRow("png, Adobe RGB") << QByteArray("png") << adobe;
    QTest::newRow("webp, Display P3") << QByteArray("webp") << p3;
    QTest::newRow("jpeg, sRGB") << QByteArray("jpeg") << QColorSpace(QColorSpace::SRgb);
    QTest::newRow("jpeg, untagged") << QByteArray("jpeg") << QColorSpace();
}

void PhotoSourceTest::convertsColourProfilesToSrgb()
{
    QFETCH(QByteArray, format);
    QFETCH(QColorSpace, space);
    const QRgb stored = qRgb(40, 170, 90);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(stored);
    const QByteArray bytes = encode(tagged(picture, space), format.constData(), 100);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, "colours." + format);
    // Qt's own transformation gives the expected colour. An invalid space stands for a file
    // without a profile, whose values count as sRGB already.
    const QRgb expected = space.isValid()
        ? space.transformationToColorSpace(QColorSpace::SRgb).map(QColor(stored)).rgb()
        : stored;
    const QRgb card = photo.renderCard(FrameGeometry(photo.size()), Qt::black).pixel(50, 80);
    QVERIFY2(nearColour(photo.preview().pixel(200, 150), expected, 2),
             qPrintable(describe(photo.preview().pixel(200, 150)) + " for " + describe(expected)));
    QVERIFY2(nearColour(card, expected, 2), qPrintable(describe(card) + " for " + describe(expected)));
}

// Each row gives a file name, its bytes and a piece of the refusal's text. The text tells which
// check refused the file, so a row fails if the right file is refused for the wrong reason.
void PhotoSourceTest::refusesHostileBytes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const QImage picture = scene(QSize(240, 180));
    const QByteArray jpeg = encode(picture, "jpeg");
    const QString early = QStringLiteral("s'arrêtent avant la fin");
    const QString tooLarge = QStringLiteral("trop grande");
    QTest::newRow("jpeg cut short") << "cut.jpg" << cut(jpeg, 0.6) << early;
    // The two bytes removed are the end marker; the pixel data itself is complete.
    QTest::newRow("jpeg without its end marker") << "noend.jpg" << jpeg.chopped(2) << early;
    QTest::newRow("jpeg of 60000 x 60000") << "huge.jpg" << crafted::jpegClaimingSize(jpeg, 60000, 60000) << tooLarge;
    // 8000 x 5000 is 40,000,000 pixels, claimed by the header of a 240 x 180 picture. The file
    // stays small, so the refusal has to come from the claim.
    QTest::newRow("progressive jpeg of 40 megapixels")
        << "web.jpg" << progressiveClaiming(picture, 8000, 5000) << tooLarge;
    QTest::newRow("jpeg of 101 scans") << "scans.jpg" << jpegWithScans(jpeg, 101) << QStringLiteral("trop de passes");
    // The same 40 megapixels as above, but these files are expected to get another reason: the
    // message says that such a JPEG is read whole. The next row expects the same of a JPEG with
    // one scan for each component.
    QTest::newRow("progressive jpeg of one scan, 40 megapixels")
        << "dc.jpg" << craftedphotos::jpegClaiming(craftedphotos::jpegWithScans(picture, craftedphotos::Scans::ProgressiveDcOnly), 8000, 5000)
        << QStringLiteral("se lit en entier");
    QTest::newRow("jpeg of one scan a colour, 40 megapixels")
        << "apart.jpg" << craftedphotos::jpegClaiming(craftedphotos::jpegWithScans(picture, craftedphotos::Scans::OnePerComponent), 8000, 5000)
        << QStringLiteral("se lit en entier");
    // The message names a limit of 1000 segments; the row with 900 comments in
    // readsOddButWholeFiles_data holds the other side of it.
    QTest::newRow("jpeg with 100 000 empty comments")
        << "storm.jpg" << crafted::jpegWithSegments(jpeg, crafted::emptyComments(100000))
        << QStringLiteral("plus de 1000 segments de métadonnées");
    // 330 segments of 65,000 bytes are 21,450,000 bytes, past the 16 MB the message names, while
    // 330 stays under the limit of 1000 segments, so size is what decides. A segment's length
    // field has 16 bits, which is why one segment cannot hold it all.
    QTest::newRow("jpeg with 20 MB of application data")
        << "heavy.jpg"
        << crafted::jpegWithSegments(jpeg, crafted::jpegSegment(0xE1, QByteArray(65000, 'x')).repeated(330))
        << QStringLiteral("les métadonnées dépassent 16 Mo");
    // With the end marker in place, looking at the last two bytes is not enough: the shortage has
    // to be noticed in the scan data.
    QTest::newRow("jpeg whose data stops early, its end marker put back")
        << "grey.jpg" << craftedphotos::jpegEndingEarly(jpeg, 0.5) << early;
    QTest::newRow("progressive jpeg whose last scan stops early")
        << "greyweb.jpg" << craftedphotos::jpegEndingEarly(progressiveJpeg(picture), 0.5) << early;
    // The extension picks the format and the bytes must agree with it. In the rows that follow,
    // the message names the format expected, not the one found.
    QTest::newRow("tiff named .jpg") << "scan.jpg" << tiff() << QStringLiteral("ce n'est pas une image JPEG");
    QTest::newRow("pdf named .jpg") << "facture.jpg" << pdf() << QStringLiteral("ce n'est pas une image JPEG");
    QTest::newRow("web page named .jpg") << "photo.jpg" << webPage() << QStringLiteral("ce n'est pas une image JPEG");
    QTest::newRow("png named .gif") << "anim.gif" << encode(picture, "png") << QStringLiteral("ce n'est pas une image GIF");
    QTest::newRow("pdf named .bmp") << "plan.bmp" << pdf() << QStringLiteral("ce n'est pas une image BMP");
    QTest::newRow("gif whose codes end before its picture is full") << "half.gif" << gifEndingEarly() << early;
    QTest::newRow("gif of clear codes alone") << "clear.gif" << gifOfClearCodes()
                                              << QStringLiteral("données compressées de l'image sont invalides");
    QTest::newRow("png with 1 GB of zeros compressed after its rows")
        << "stall.png" << crafted::pngStallingAfterRows(200, 150, 1024 * 1024)
        << QStringLiteral("continuent sur");
    QTest::newRow("jpeg named .png") << "photo.png" << jpeg << QStringLiteral("PNG");
    QTest::newRow("png without IEND") << "cut.png" << cut(encode(picture, "png"), 0.7)
                                      << QStringLiteral("s'arrêtent au milieu d'un bloc « IDAT »");
    QTest::newRow("png with its pixel data cut") << "short.png" << pngWithShortIdat(picture) << early;
    QTest::newRow("png of 60000 x 60000") << "huge.png" << crafted::pngClaiming(QSize(60000, 60000)) << tooLarge;
    QTest::newRow("png of 40 megapixels") << "big.png" << crafted::pngClaiming(QSize(8000, 5000)) << tooLarge;
    QTest::newRow("bmp missing rows") << "rows.bmp" << bmpMissingRows(picture) << early;
    QTest::newRow("run-length bmp that jumps")
        << "rle.bmp" << crafted::bmpRle8(QSize(40, 30), 10, qRgb(255, 0, 0), qRgb(0, 0, 255), true)
        << QStringLiteral("ne remplissent pas");
    // Unlike the other oversized claims, this one is expected to fail because the bytes end early,
    // not because the picture is too large.
    QTest::newRow("bmp of 30000 x 30000") << "huge.bmp" << crafted::bmpClaimingSize(encode(picture, "bmp"), 30000, 30000) << early;
    QTest::newRow("gif cut in its data") << "cut.gif" << cut(gif({gifFrame(QSize(64, 48), 0)}, gifPalette), 0.5) << early;
    QTest::newRow("webp cut short") << "cut.webp" << cut(encode(picture, "webp"), 0.5) << early;
    QTest::newRow("empty jpeg") << "empty.jpg" << QByteArray() << QStringLiteral("le fichier est vide");
    QTest::newRow("heic") << "IMG_0042.HEIC" << QByteArray("....ftypheic") << QStringLiteral("heif-convert IMG_0042.HEIC IMG_0042.jpg");
    // The bytes are empty, yet the message is about the format and not about an empty file: the
    // extension is judged before the contents.
    QTest::newRow("heif") << "photo.heif" << QByteArray() << QStringLiteral("ne sait pas lire");
    QTest::newRow("tiff") << "scan.tif" << QByteArray("II*\0", 4) << QStringLiteral("WebP (.webp) et GIF (.gif)");
    // A good JPEG is refused without an extension, since the format is not guessed from the bytes.
    QTest::newRow("no extension") << "photo" << jpeg << QStringLiteral("Formats lus");
}

void PhotoSourceTest::refusesHostileBytes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    // Reading any row without an error gives another kind than EDecodeError, so a file wrongly
    // accepted fails the first comparison. The message must also name the file.
    const outcomes::Outcome outcome = outcomes::of([&] { return PhotoSource::fromBytes(bytes, fileName).size().isValid(); });
    QCOMPARE(outcome.kind, QStringLiteral("EDecodeError"));
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(fileName), qPrintable(outcome.message));
}

void PhotoSourceTest::textChunksAreNeverInflated()
{
    // Two hundred chunks that would inflate to 100 MB each: the photo is
    // read as if they were not there, without inflating one.
    const QImage picture = scene(QSize(160, 120));
    QByteArray bombs;
    // Built once and then repeated, as compressing 100 MB two hundred times would dominate the
    // test. Inflating them all would take some 20 GB.
    const QByteArray bomb = crafted::zTXtBomb(100 * 1024 * 1024);
    for (int i = 0; i < 200; ++i)
        bombs += bomb;
    const QByteArray png = crafted::withChunks(encode(picture, "png"), bombs + crafted::tEXt(1000));
    const PhotoSource photo = PhotoSource::fromBytes(png, "bombs.png");
    // PNG loses nothing, so the picture must match exactly.
    QCOMPARE(meanDifference(photo.preview(), picture), 0.0);
}

// Every input the photo fuzzer ever found, under each extension: a photo
// with its card, or a refusal that names the file.
void PhotoSourceTest::pastFindingsGiveAPhotoOrAReason_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // REGRESSIONS_DIR is joined to the literal by the preprocessor, so the build must define it as
    // a quoted string.
    const QDir dir(QStringLiteral(REGRESSIONS_DIR "/photo"));
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The extension decides which decoder gets the bytes, so each stored file makes five rows,
        // four of them under a format it may not have been found with.
        for (const char *extension : {".jpg", ".png", ".bmp", ".webp", ".gif"})
            QTest::addRow("%s%s", qPrintable(info.fileName()), extension) << info.fileName() + extension << bytes;
    }
}

void PhotoSourceTest::pastFindingsGiveAPhotoOrAReason()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // Rendering belongs inside the guarded call: bytes that open but fail when the card is drawn
    // must be seen too. Just two ends pass, a card of the right size or an EDecodeError naming the
    // file; another kind of error fails.
    const outcomes::Outcome outcome = outcomes::of([&] {
        const PhotoSource photo = PhotoSource::fromBytes(bytes, fileName);
        return photo.renderCard(FrameGeometry(photo.size()), Qt::white).size() == QSize(100, 160);
    });
    QVERIFY2(outcome.kind == QStringLiteral("true")
                 || (outcome.kind == QStringLiteral("EDecodeError") && outcome.message.contains(fileName)),
             qPrintable(outcome.kind + QLatin1Char(' ') + outcome.message));
}

void PhotoSourceTest::opensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("says");
    QTest::newRow("fifo") << "fifo" << "EFOpenError" << "pas un fichier ordinaire";
    QTest::newRow("device") << "device" << "EFOpenError" << "pas un fichier ordinaire";
    QTest::newRow("folder") << "folder" << "EFOpenError" << "pas un fichier ordinaire";
    QTest::newRow("missing") << "missing" << "EFOpenError" << "n'existe pas";
    QTest::newRow("over 64 MB") << "large" << "EReadError" << "trop grand pour une photo";
    QTest::newRow("unreadable special file") << "unreadable" << "EReadError" << "erreur d'entrée-sortie";
}

// Makes the object named by the row, with .jpg at its end so that the extension is no ground for
// refusal. The kind "missing" matches no branch, so nothing is created at the path.
void PhotoSourceTest::opensOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, errorClass);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(kind + ".jpg");
    // Nobody writes to this FIFO, so a plain blocking open would wait for ever instead of failing.
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir(kind + ".jpg"));
    else if (kind == "unreadable")
        QVERIFY(QFile::link("/proc/self/mem", path)); // a regular file whose first bytes cannot be read
    else if (kind == "large") {
        // Resizing sets the length without writing the contents; one byte over the limit is
        // enough.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(maxPhotoFileSize + 1));
    }
    const outcomes::Outcome outcome = outcomes::of([&] { return PhotoSource::open(path).has_value(); });
    QCOMPARE(outcome.kind, errorClass);
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
}

// Files that look like an attack and are none: they read, at the cost of
// their pixels, in the right colours.
void PhotoSourceTest::readsOddButWholeFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("centre");
    QTest::addColumn<QRgb>("corner");
    const QRgb blue = qRgb(60, 110, 200);
    const QImage picture = flat(QSize(240, 160), blue);
    const QByteArray jpeg = encode(picture, "jpeg", 95);
    QTest::newRow("progressive jpeg of one scan")
        << "dc.jpg" << craftedphotos::jpegWithScans(picture, craftedphotos::Scans::ProgressiveDcOnly) << blue << blue;
    QTest::newRow("jpeg of one scan a colour")
        << "apart.jpg" << craftedphotos::jpegWithScans(picture, craftedphotos::Scans::OnePerComponent) << blue << blue;
    QTest::newRow("jpeg with 900 comments")
        << "notes.jpg" << crafted::jpegWithSegments(jpeg, crafted::emptyComments(900)) << blue << blue;
    // The profiles are no profiles: read, the colours would change.
    QTest::newRow("jpeg with a colour profile of 6 MB")
        << "profile.jpg" << crafted::jpegWithSegments(jpeg, crafted::profileSegments(6 * 1024 * 1024))
        << blue << blue;
    QTest::newRow("webp with a colour profile of 6 MB")
        << "profile.webp" << craftedphotos::webpWithProfile(encode(picture, "webp", 100), picture.size(), 6 * 1024 * 1024)
        << blue << blue;
    // An iCCP chunk is a name, a zero, a compression method and a zlib stream: "bombe" with its
    // two zeros makes the 7 bytes. qCompress puts a 4-byte length of its own before the stream,
    // which mid(4) takes off.
    QTest::newRow("png whose profile inflates to 6 MB")
        << "profile.png"
        << crafted::withChunks(encode(picture, "png"),
                               crafted::pngChunk("iCCP", QByteArray("bombe\0\0", 7) + qCompress(QByteArray(6 * 1024 * 1024, 'x'), 9).mid(4)))
        << blue << blue;
    QTest::newRow("gif whose codes go on for 4 MB after its picture")
        << "long.gif" << craftedphotos::gifGoingOnAfterItsPicture(picture.size(), blue, 4 * 1024 * 1024) << blue << blue;
    // A first frame on the middle of the canvas: the rest is transparent,
    // laid over white.
    const QImage frame = flat(QSize(120, 80), blue);
    // The first frame covers x 60 to 179 and y 40 to 119, so the centre (120, 80) is blue and the
    // corner (2, 2) bare. The second, red frame starts at (0, 0) and would colour that corner if
    // it were drawn.
    QTest::newRow("animated webp, its first frame on part of the canvas")
        << "anim.webp"
        << craftedphotos::animatedWebp(picture.size(), {{encode(frame, "webp", 100), frame.size(), QPoint(60, 40)},
                                                        {encode(flat(frame.size(), qRgb(255, 0, 0)), "webp", 100),
                                                         frame.size(), QPoint(0, 0)}})
        << blue << qRgb(255, 255, 255);
}

void PhotoSourceTest::readsOddButWholeFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, centre);
    QFETCH(QRgb, corner);
    const PhotoSource photo = PhotoSource::fromBytes(bytes, fileName);
    // The rows share this size, and the preview keeps it, so the pixels below are read at photo
    // coordinates.
    QCOMPARE(photo.size(), QSize(240, 160));
    const QImage &preview = photo.preview();
    QVERIFY2(nearColour(preview.pixel(120, 80), centre, 3), qPrintable(describe(preview.pixel(120, 80))));
    QVERIFY2(nearColour(preview.pixel(2, 2), corner, 3), qPrintable(describe(preview.pixel(2, 2))));
}

// 8 bytes a pixel: Qt's reader would need 240 MB, past its bound. It is
// read with its samples reduced to 8 bits, as any PNG of its size.
void PhotoSourceTest::reads16BitRgbaPngOf30Megapixels()
{
    // Both bytes of each sample are equal, so 0x3C3C becomes 0x3C whether the low byte is dropped
    // or the value is divided by 257. The comparison below can therefore be exact.
    const QByteArray png = craftedphotos::png16Rgba(QSize(6000, 5000), 0x3C3C, 0x6E6E, 0xC8C8, 0xFFFF);
    const PhotoSource photo = PhotoSource::fromBytes(png, QStringLiteral("panorama.png"));
    QCOMPARE(photo.size(), QSize(6000, 5000));
    QCOMPARE(photo.preview().pixel(500, 400), qRgb(0x3C, 0x6E, 0xC8));
}

void PhotoSourceTest::reportsProgressAndCancels()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encode(scene(QSize(2000, 1500)), "jpeg"));
    file.close();

    QList<int> steps;
    const std::optional<PhotoSource> photo = PhotoSource::open(path, [&](int percent) {
        steps.append(percent);
        return true;
    });
    QVERIFY(photo);
    QCOMPARE(photo->size(), QSize(2000, 1500));
    // Equal steps in a row are allowed; going back is not.
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    QCOMPARE(steps.last(), 100);

    int calls = 0;
    // The first call answers yes and the second no. The photo must then be empty, and the count of
    // exactly 2 shows that nobody asked again after the refusal.
    QVERIFY(!PhotoSource::open(path, [&](int) { return ++calls < 2; }));
    QCOMPARE(calls, 2);
}

// "Annuler" is heard while the picture decodes, not only once it is done:
// the decoders are asked between rows or slices of data. A stop asked once
// decoding has begun ends the reading there.
void PhotoSourceTest::stopsWithinTheDecode_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = scene(QSize(1600, 1200));
    QTest::newRow("jpeg") << "photo.jpg" << encode(picture, "jpeg", 90);
    QTest::newRow("progressive jpeg") << "web.jpg" << progressiveJpeg(picture);
    QTest::newRow("png") << "photo.png" << encode(picture, "png");
    // Qt's writer turns to lossless WebP at quality 100, so the two rows exercise different
    // decoding paths.
    QTest::newRow("lossy webp") << "photo.webp" << encode(picture, "webp", 90);
    QTest::newRow("lossless webp") << "photo.webp" << encode(picture, "webp", 100);
    QTest::newRow("bmp") << "photo.bmp" << encode(picture, "bmp");
    // Qt writes no GIF, so this one comes from the fixture.
    QTest::newRow("gif") << "photo.gif" << gif({gifFrame(QSize(400, 300), 0)}, gifPalette);
}

void PhotoSourceTest::stopsWithinTheDecode()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QList<int> asked;
    bool stopped = false;
    bool askedAfterStop = false;
    // The order of the lines matters: the earlier answer is looked at before it is replaced, so
    // askedAfterStop turns true just when a call comes after a no.
    const std::optional<PhotoSource> photo = PhotoSource::open(path, [&](int percent) {
        askedAfterStop = askedAfterStop || stopped;
        asked.append(percent);
        stopped = percent > 50;
        return !stopped;
    });
    QVERIFY(!photo);
    QVERIFY(stopped);
    // A decoder that reports only once it is done would go from 50 straight to 100 and fail here.
    // Steps such as 40, 50, 53 stop at 53 and pass.
    QVERIFY2(asked.last() > 50 && asked.last() < 100, qPrintable(QString::number(asked.last())));
    QVERIFY(!askedAfterStop);
}

// A name of bytes that are not UTF-8 reads with U+FFFD in their place,
// wherever it comes from, and is found again by those bytes; one that
// cannot be told from another name of its folder is refused, saying why.
void PhotoSourceTest::opensNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    // 0xE9 is é in Latin-1 and is not valid UTF-8 here. The folder has such bytes too, so the
    // search has to work at more than the last part of the path.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Vacances \xE9t\xE9";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray jpeg = encode(scene(QSize(300, 200)), "jpeg");
    // Goes through the system calls because QFile takes a QString and would not give back these
    // exact bytes. O_EXCL makes the call fail if the name already exists.
    const auto write = [&](const QByteArray &native) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const bool written = fd >= 0 && ::write(fd, jpeg.constData(), size_t(jpeg.size())) == jpeg.size();
        if (fd >= 0)
            ::close(fd);
        return written;
    };
    QVERIFY(write(folder + "/caf\xE9.jpg"));
    const QString shown = QFile::decodeName(folder + "/caf\xE9.jpg");
    QVERIFY(shown.contains(QChar(0xFFFD)));
    const std::optional<PhotoSource> photo = PhotoSource::open(shown);
    QVERIFY(photo);
    QCOMPARE(photo->size(), QSize(300, 200));

    // 0xE8 decodes to U+FFFD just as 0xE9 does, so the shown name now fits two files and open
    // cannot tell which is meant.
    QVERIFY(write(folder + "/caf\xE8.jpg"));
    // The outcome is kept and compared after the files are removed, because a failing QCOMPARE
    // returns at once and would skip the removal.
    const outcomes::Outcome outcome = outcomes::of([&] { return PhotoSource::open(shown).has_value(); });
    // Qt cannot remove names it cannot write back.
    for (const char *name : {"/caf\xE9.jpg", "/caf\xE8.jpg"})
        ::unlink((folder + name).constData());
    ::rmdir(folder.constData());
    QCOMPARE(outcome.kind, QStringLiteral("EFOpenError"));
    QVERIFY2(outcome.message.contains(QStringLiteral("n'est pas écrit en UTF-8")), qPrintable(outcome.message));
}

void PhotoSourceTest::fitFillsTheBorder()
{
    // A landscape photo, whole in the card: bands of border above and below.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(30, 90, 200));
    const PhotoSource photo = PhotoSource::fromBytes(encode(picture, "png"), "bleu.png");
    QCOMPARE(photo.edgeColour(), QColor(30, 90, 200));
    FrameGeometry g(photo.size());
    g.fit();
    // The photo spans card rows 42.5 to 117.5, rows 170 to 470 of the
    // sharper version at 400 x 640.
    const QImage sharp = photo.renderSharp(g, QColor(255, 255, 0));
    QCOMPARE(sharp.size(), QSize(400, 640));
    // Rows 169 and 170, then 469 and 470, are the last and first on either side of each edge, so a
    // shift of one row fails. Columns 0 and 399 show that the photo reaches both sides.
    QCOMPARE(sharp.pixel(200, 169), qRgb(255, 255, 0));
    QCOMPARE(sharp.pixel(0, 170), qRgb(30, 90, 200));
    QCOMPARE(sharp.pixel(399, 469), qRgb(30, 90, 200));
    QCOMPARE(sharp.pixel(200, 470), qRgb(255, 255, 0));
    // The card is that reduced: the edge's row takes both halves, and the
    // filter's reach of three rows either side rings a little.
    const QImage card = photo.renderCard(g, QColor(255, 255, 0));
    QCOMPARE(card.pixel(50, 10), qRgb(255, 255, 0));
    QCOMPARE(card.pixel(50, 38), qRgb(255, 255, 0));
    // Row 42 is half border, half photo: (255 + 30) / 2, (255 + 90) / 2 and (0 + 200) / 2 give
    // about (143, 173, 100). The tolerance of 3 is for the ringing. Rows 38 and 47 lie more than
    // three rows from the edge at 42.5 and must be exact.
    QVERIFY(fixtures::sameColour(card.pixel(50, 42), QColor(143, 173, 100), 3));
    QCOMPARE(card.pixel(0, 47), qRgb(30, 90, 200));
    QCOMPARE(card.pixel(99, 113), qRgb(30, 90, 200));
    QCOMPARE(card.pixel(50, 150), qRgb(255, 255, 0));
}

void PhotoSourceTest::paintsTheFrameFromThePreview_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("aroundCard");
    QTest::newRow("upright, card only") << 0 << false;
    QTest::newRow("upright, photo around") << 0 << true;
    QTest::newRow("turned, card only") << 1 << false;
    QTest::newRow("turned, photo around") << 3 << true;
}

void PhotoSourceTest::paintsTheFrameFromThePreview()
{
    // Quarters of four colours; the view shows the card twice its size.
    QFETCH(int, turns);
    QFETCH(bool, aroundCard);
    QImage picture(2400, 1800, QImage::Format_RGB32);
    const QRgb quarter[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(240, 240, 240)};
    for (int y = 0; y < picture.height(); ++y) {
        // The index is 2 for the lower half plus 1 for the right half: pixel (1300, 1000) takes
        // entry 3, the light grey.
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, quarter[(y >= 900) * 2 + (x >= 1200)]);
    }
    const PhotoSource photo = PhotoSource::fromBytes(encode(picture, "png"), "quarts.png");
    FrameGeometry g(photo.size());
    g.rotate(turns);
    g.setZoom(g.zoom() * 1.5);
    // The card's 100 x 160 pixels are shown at 200 x 320, with 200 view pixels free on either side
    // for the photo around it.
    const QRectF cardRect(200, 40, 200, 320);
    QImage view(600, 400, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::black);
    QPainter painter(&view);
    paintFrame(painter, cardRect, g, photo.rotatedPreview(g.rotation()), Qt::magenta, aroundCard);
    painter.end();

    const QImage card = photo.renderCard(g, Qt::magenta);
    // One point towards each corner of the card. Card point (20, 30) falls on view pixel (200 +
    // 40, 40 + 60) = (240, 100). What is painted from the preview must agree exactly with the
    // rendered card.
    for (const QPointF cardPoint : {QPointF(20, 30), QPointF(80, 30), QPointF(20, 130), QPointF(80, 130)}) {
        const QPoint onView = (cardRect.topLeft() + cardPoint * 2).toPoint();
        QCOMPARE(view.pixel(onView), card.pixel(cardPoint.toPoint()));
    }
    // Beside the card, the photo goes on or nothing is touched.
    const QRgb left = view.pixel(180, 150);
    // None of the four colours is black, so black here means that the background was left alone.
    QCOMPARE(left == qRgb(0, 0, 0), !aroundCard);
    if (aroundCard) {
        // The view point becomes card point (-10, 55), outside the card, and cardToPhoto takes it
        // back to the photo. The expected colour comes from the picture as it was before turning,
        // so the mapping must account for the turn as well.
        const QPointF photoPoint = g.cardToPhoto().map((QPointF(180, 150) - cardRect.topLeft()) / 2);
        QCOMPARE(left, picture.pixel(photoPoint.toPoint()));
    }
}

void PhotoSourceTest::cardBecomesACleanPng()
{
    const PhotoSource photo = PhotoSource::fromBytes(encode(scene(QSize(500, 400)), "jpeg"), "scene.jpg");
    const QImage card = photo.renderCard(FrameGeometry(photo.size()), Qt::white);
    TPNGObject made;
    made.assignPixels(card);
    const QByteArray png = made.encoded();
    TPNGObject slot;
    slot.loadFromBytes(png, "carte");
    QCOMPARE(slot.width(), 100);
    QCOMPARE(slot.height(), 160);
    QVERIFY(!slot.image().hasAlphaChannel());
    // Converted first, since the pixel format may differ after loading and QImage compares formats
    // as well as pixels.
    QCOMPARE(slot.image().convertToFormat(QImage::Format_RGB32), card);
    // Encoding what was loaded gives the same bytes again, so a card does not change by being
    // loaded and saved.
    QCOMPARE(slot.encoded(), png);
}

// The first filter holds all the extensions together, the middle ones list them by format and the
// last one takes any file. The extensions are read from the first filter, and each must then
// really open, appear in a later filter and be known to isPhotoFileName.
void PhotoSourceTest::nameFiltersListWhatIsRead()
{
    const QStringList filters = PhotoSource::nameFilters();
    const QImage picture = scene(QSize(120, 90));
    const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    QStringList extensions;
    for (auto match = pattern.globalMatch(filters.first()); match.hasNext();)
        extensions.append(match.next().captured(1));
    QCOMPARE(extensions.size(), 8);
    for (const QString &extension : extensions) {
        // Picks the encoder for each extension: png, bmp and webp get their own and the rest get
        // JPEG. A gif is first encoded as JPEG too, and its bytes are then replaced by a real GIF.
        const char *writer = extension == "png" || extension == "bmp" || extension == "webp" ? "png" : "jpeg";
        QByteArray bytes = encode(picture, extension == "bmp" || extension == "webp" ? extension.toLatin1().constData() : writer);
        if (extension == "gif")
            bytes = gif({gifFrame(QSize(16, 16), 0)}, gifPalette);
        QVERIFY2(PhotoSource::fromBytes(bytes, "photo." + extension).size().isValid(), qPrintable(extension));
        QVERIFY2(filters.mid(1).join(' ').contains("*." + extension), qPrintable(extension));
        QVERIFY2(isPhotoFileName("dossier/PHOTO." + extension.toUpper()), qPrintable(extension));
    }
    QCOMPARE(filters.last(), QStringLiteral("Tous les fichiers (*)"));
    // HEIC photos are named as photos, so that opening one says how to
    // convert it; anything else is not a photo's name.
    for (const char *photo : {"IMG_0001.HEIC", "photo.heif"})
        QVERIFY2(isPhotoFileName(photo), photo);
    // Just the end of the last path part counts: "png" has no dot, "photo.jpg.bak" ends otherwise,
    // "photo.jpg/texte" has the extension on its folder, and "photo." has an empty one.
    for (const char *other : {"notes.txt", "png", "photo.jpg.bak", "photo.jpg/texte", "photo."})
        QVERIFY2(!isPhotoFileName(other), other);
}

// Starts a core application without a GUI, so the tests run without a display; the painting is
// done on QImage alone. The include after it is needed because a class with Q_OBJECT is defined in
// this source and not in a header.
QTEST_GUILESS_MAIN(PhotoSourceTest)
#include "tst_photosource.moc"
