#include "boardkeys.h"
#include "splitgame.h"

// Run once as is and once with QT_SCALE_FACTOR=2 (see CMakeLists.txt): the
// window keeps its size in logical pixels, pictures are smoothed when the
// screen scales them and drawn exactly as they are when it does not, a
// sharper version is drawn where the set has one, and the frame stays whole
// device pixels.

#include "sharppicture.h"

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

const QColor background(116, 84, 156);

qreal expectedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

using splitgame::SplitGame;
using splitgame::splitPicture;

// The board as the screen gets it, in device pixels.
QImage deviceImage(zelki::TForm1 &window)
{
    const QPixmap pixmap = window.paintBox()->grab();
    return pixmap.toImage();
}

// Fine stripes in the slot's colour and its complement: detail that the
// 100 x 160 picture cannot hold.
QImage stripedPicture(int slot)
{
    QImage image(300, 480, QImage::Format_RGB32);
    const QColor colour = fixtures::seedColour(slot);
    const QColor other(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x + y) / 3) % 2 ? colour.rgb() : other.rgb());
    }
    return image;
}

// The sharper version's stream damaged past its header, which the set's
// reader checks, in the pixels, which it does not decode.
TSharpPicture damaged(TSharpPicture picture)
{
    for (qsizetype i = picture.Data.size() / 2; i < picture.Data.size() / 2 + 16; ++i)
        picture.Data[i] = char(picture.Data[i] ^ 0x5a);
    return picture;
}

bool exactly(QRgb pixel, QColor colour)
{
    return fixtures::sameColour(pixel, colour, 0);
}

} // namespace

class TestGameScaled : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserSets(); }
    void keepsItsLogicalSize();
    void picturesScaledSmoothly();
    void frameInWholePixels();
    void textAtTheScreensResolution();
    void sharperVersionWhereTheScreenScales_data();
    void sharperVersionWhereTheScreenScales();
};

void TestGameScaled::keepsItsLogicalSize()
{
    SplitGame game;
    QVERIFY(game.window->started());
    const qreal ratio = expectedRatio();
    QCOMPARE(game.window->paintBox()->size(), QSize(794, 525));
    QCOMPARE(game.window->paintBox()->devicePixelRatioF(), ratio);
    const QPixmap grabbed = game.window->paintBox()->grab();
    QCOMPARE(grabbed.devicePixelRatio(), ratio);
    QCOMPARE(grabbed.size(), QSize(794, 525) * ratio);
}

void TestGameScaled::picturesScaledSmoothly()
{
    SplitGame game;
    const int ratio = qRound(expectedRatio());
    const QImage image = deviceImage(*game.window);
    for (const auto &row : game.window->gameState().Board) {
        for (const TBoardCell &cell : row) {
            const QImage picture = splitPicture(cell.CardValue);
            const QColor left = fixtures::seedColour(cell.CardValue);
            const int y = ratio * (cell.CardRect.Top + 80);
            const int first = ratio * cell.CardRect.Left;
            const int last = ratio * cell.CardRect.Right - 1;
            // The card's own edges stay sharp against the background.
            QVERIFY(exactly(image.pixel(first - 1, y), background));
            QVERIFY(exactly(image.pixel(first, y), left));
            QVERIFY(exactly(image.pixel(last, y), Qt::white));
            QVERIFY(exactly(image.pixel(last + 1, y), background));

            int blended = 0;
            for (int x = first; x <= last; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (ratio == 1)
                    QCOMPARE(pixel, picture.pixel(x - first, y / ratio - cell.CardRect.Top));
                if (!exactly(pixel, left) && !exactly(pixel, Qt::white))
                    ++blended;
            }
            // At a ratio of 1 the picture as it is; scaled, the middle edge
            // passes through colours between its two sides.
            if (ratio == 1)
                QCOMPARE(blended, 0);
            else
                QVERIFY2(blended >= 1 && blended <= 2 * ratio, qPrintable(QString::number(blended)));
        }
    }
}

void TestGameScaled::frameInWholePixels()
{
    SplitGame game;
    showActive(*game.window);
    press(*game.window, Qt::Key_Right);
    const int ratio = qRound(expectedRatio());
    const QImage image = deviceImage(*game.window);
    const TBoardCell &cell = game.window->gameState().Board[0][1];
    const int y = ratio * (cell.CardRect.Top + 80);
    // Logical columns left of the card: 7 and 6 background, 5 to 3 the
    // frame, 2 and 1 background again.
    for (int x = ratio * (cell.CardRect.Left - 7); x < ratio * cell.CardRect.Left; ++x) {
        const int out = cell.CardRect.Left - x / ratio;
        const QColor expected = out >= 3 && out <= 5 ? QColor(Qt::white) : background;
        QVERIFY2(exactly(image.pixel(x, y), expected), qPrintable(QString::number(x)));
    }
}

// Text doubled pixel by pixel would fill every aligned square of ratio x
// ratio device pixels with one colour; drawn for the screen, its edges cut
// through many of them.
void TestGameScaled::textAtTheScreensResolution()
{
    SplitGame game;
    game.window->newGameAction()->trigger();
    const int ratio = qRound(expectedRatio());
    const QImage image = deviceImage(*game.window);
    const QRect area = chancesArea;
    int squares = 0;
    int split = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb first = image.pixel(ratio * x, ratio * y);
            bool uniform = true;
            for (int dy = 0; dy < ratio; ++dy) {
                for (int dx = 0; dx < ratio; ++dx)
                    uniform = uniform && image.pixel(ratio * x + dx, ratio * y + dy) == first;
            }
            const bool inText = !exactly(first, background) || !uniform;
            squares += inText ? 1 : 0;
            split += uniform ? 0 : 1;
        }
    }
    QVERIFY(squares > 100);
    if (ratio == 1)
        QCOMPARE(split, 0);
    else
        QVERIFY2(split > squares / 4, qPrintable(QStringLiteral("%1 of %2").arg(split).arg(squares)));
}

void TestGameScaled::sharperVersionWhereTheScreenScales_data()
{
    QTest::addColumn<SharpFormat>("format");
    QTest::addColumn<bool>("damage");
    QTest::newRow("drawn picture, PNG") << SharpFormat::Png << false;
    QTest::newRow("photo, JPEG") << SharpFormat::Jpeg << false;
    QTest::newRow("damaged") << SharpFormat::Png << true;
}

// Each card's pixels against a reference: at a ratio of 1 the set's own
// 100 x 160 picture (a flat colour here, unlike its sharper version); at 2
// the sharper version decoded at 200 x 320, or, when it is damaged, the
// 100 x 160 picture scaled, which stays flat.
void TestGameScaled::sharperVersionWhereTheScreenScales()
{
    QFETCH(SharpFormat, format);
    QFETCH(bool, damage);
    QTemporaryDir dir;
    TCardSetExtras extras;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        const TSharpPicture sharp = encodeSharpPicture(stripedPicture(slot), format);
        extras.Sharp[std::size_t(slot)] = damage ? damaged(sharp) : sharp;
    }
    QVERIFY(SaveCardsSet(QDir(dir.path()).filePath(QStringLiteral("Default.zdk")), fixtures::distinctCardImages(),
                         QStringLiteral("Fines"), extras));
    RecordingDialogs dialogs;
    zelki::TForm1 window(dialogs, 1u, dir.path() + QLatin1Char('/'));
    QVERIFY(window.started());
    QVERIFY(window.cardExtras().hasSharp());

    const int ratio = qRound(expectedRatio());
    const QImage image = deviceImage(window);
    for (const auto &row : window.gameState().Board) {
        for (const TBoardCell &cell : row) {
            const int slot = cell.CardValue;
            QImage reference = fixtures::cardPicture(slot, QSize(cardWidth, cardHeight) * ratio);
            if (ratio > 1 && !damage)
                reference = decodeSharpPicture(extras.Sharp[std::size_t(slot)], reference.size());
            const QImage shown = image.copy(QRect(QPoint(cell.CardRect.Left, cell.CardRect.Top) * ratio,
                                                  reference.size()));
            reference.setDevicePixelRatio(ratio);
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
        }
    }
    QCOMPARE(dialogs.errors, QStringList());
}

QTEST_MAIN(TestGameScaled)
#include "tst_gamescaled.moc"
