/*
 * Pins down the arithmetic that places a 100x160 card frame on a photo, for both modes, under
 * zooming, panning, centring and quarter turns. The tests drive a FrameGeometry through its public
 * calls and compare zoom, frame and the card-to-photo mapping with figures worked out by hand. The
 * frame is given in pixels of the turned photo, while centres and mapped points are in pixels of
 * the photo as it was before turning. Calls that can move the frame also report whether they
 * changed anything, and the tests hold them to it.
 */
#include "framegeometry.h"

#include <QtTest>

// Needed for the mode to travel through QTest's data columns.
Q_DECLARE_METATYPE(FrameGeometry::Mode)

class FrameGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsFill_data();
    void startsAsFill();
    void fit_data();
    void fit();
    void zoomLimits_data();
    void zoomLimits();
    void zoomKeepsTheCentre();
    void panLimits_data();
    void panLimits();
    void moveCentre_data();
    void moveCentre();
    void quarterTurns_data();
    void quarterTurns();
    void turnKeepsAZoomedFrame();
    void turnKeepsFit();
};

void FrameGeometryTest::startsAsFill_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<bool>("enlarges");
    // Fill takes the larger of the two ratios, 100/4000 and 160/3000, so the photo covers the
    // whole card. The frame is then 100 x 3000/160 = 1875 wide and 3000 high, centred at a left
    // edge of (4000 - 1875) / 2 = 1062.5.
    QTest::newRow("landscape") << QSize(4000, 3000) << 160.0 / 3000 << QRectF(1062.5, 0, 1875, 3000) << false;
    QTest::newRow("portrait") << QSize(3000, 4000) << 0.04 << QRectF(250, 0, 2500, 4000) << false;
    QTest::newRow("card shape") << QSize(500, 800) << 0.2 << QRectF(0, 0, 500, 800) << false;
    QTest::newRow("card size") << QSize(100, 160) << 1.0 << QRectF(0, 0, 100, 160) << false;
    QTest::newRow("smaller than a card") << QSize(50, 80) << 2.0 << QRectF(0, 0, 50, 80) << true;
    // The height decides: 160/120 is above 1, so the strip is enlarged, although it is ten times
    // as wide as the card.
    QTest::newRow("wide strip") << QSize(1000, 120) << 160.0 / 120 << QRectF(462.5, 0, 75, 120) << true;
}

void FrameGeometryTest::startsAsFill()
{
    QFETCH(QSize, photo);
    QFETCH(double, zoom);
    QFETCH(QRectF, frame);
    QFETCH(bool, enlarges);
    const FrameGeometry g(photo);
    QCOMPARE(g.mode(), FrameGeometry::Mode::Fill);
    QCOMPARE(g.zoom(), zoom);
    QCOMPARE(g.minZoom(), zoom);
    QCOMPARE(g.frame(), frame);
    QCOMPARE(g.enlarges(), enlarges);
    // The mapping and the frame are two views of the same placing and must agree. Without a turn,
    // the mapped card rectangle is the frame itself.
    QCOMPARE(g.cardToPhoto().mapRect(QRectF(0, 0, 100, 160)), frame);
}

void FrameGeometryTest::fit_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRectF>("frame");
    // Fit takes the smaller ratio, 100/4000 = 0.025, so the whole photo shows. The frame is 6400
    // high against the photo's 3000 and reaches beyond it equally at both ends: (3000 - 6400) / 2
    // = -1700.
    QTest::newRow("landscape") << QSize(4000, 3000) << 0.025 << QRectF(0, -1700, 4000, 6400);
    QTest::newRow("portrait") << QSize(3000, 4000) << 100.0 / 3000 << QRectF(0, -400, 3000, 4800);
    QTest::newRow("smaller than a card") << QSize(50, 80) << 2.0 << QRectF(0, 0, 50, 80);
    QTest::newRow("wide strip") << QSize(1000, 120) << 0.1 << QRectF(0, -740, 1000, 1600);
}

void FrameGeometryTest::fit()
{
    QFETCH(QSize, photo);
    QFETCH(double, zoom);
    QFETCH(QRectF, frame);
    FrameGeometry g(photo);
    // Moves the frame off centre first where there is room, so that fit and the later fill have to
    // discard the pan. The final comparison with a new geometry would reveal any remainder.
    g.panBy(QPointF(7, 3));
    g.fit();
    QCOMPARE(g.mode(), FrameGeometry::Mode::Fit);
    QCOMPARE(g.zoom(), zoom);
    QCOMPARE(g.minZoom(), zoom);
    QCOMPARE(g.frame(), frame);
    g.fill();
    QCOMPARE(g, FrameGeometry(photo));
}

void FrameGeometryTest::zoomLimits_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<FrameGeometry::Mode>("mode");
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("enlarges");
    const auto fill = FrameGeometry::Mode::Fill;
    const auto fit = FrameGeometry::Mode::Fit;
    // The upper limit is 1, or the fill's zoom where that is greater: 5.0 is cut to 1 for the
    // large photo, and 10.0 to 2 for the 50x80 one. The lower limit belongs to the mode, 160/3000
    // in fill and 0.025 in fit.
    QTest::newRow("one photo pixel per card pixel at most") << QSize(4000, 3000) << fill << 5.0 << 1.0 << false;
    QTest::newRow("fill: no zoom out past the photo") << QSize(4000, 3000) << fill << 0.001 << 160.0 / 3000 << false;
    QTest::newRow("fit: out to the whole photo") << QSize(4000, 3000) << fit << 0.001 << 0.025 << false;
    QTest::newRow("fit: in to one to one") << QSize(4000, 3000) << fit << 5.0 << 1.0 << false;
    QTest::newRow("small photo enlarged to fill") << QSize(50, 80) << fill << 10.0 << 2.0 << true;
    // For this photo both limits are 2 in fill mode, so the zoom cannot move at all.
    QTest::newRow("small photo, no less than fill") << QSize(50, 80) << fill << 0.5 << 2.0 << true;
    QTest::newRow("strip: enlarged only to fill") << QSize(1000, 120) << fill << 3.0 << 160.0 / 120 << true;
    QTest::newRow("strip in fit: one to one") << QSize(1000, 120) << fit << 1.0 << 1.0 << false;
    QTest::newRow("card size") << QSize(100, 160) << fill << 3.0 << 1.0 << false;
}

void FrameGeometryTest::zoomLimits()
{
    QFETCH(QSize, photo);
    QFETCH(FrameGeometry::Mode, mode);
    QFETCH(double, asked);
    QFETCH(double, zoom);
    QFETCH(bool, enlarges);
    FrameGeometry g(photo);
    if (mode == FrameGeometry::Mode::Fit)
        g.fit();
    // The result is not checked here, because in rows such as the card-sized photo even this first
    // call changes nothing.
    g.setZoom(asked);
    QCOMPARE(g.zoom(), zoom);
    QCOMPARE(g.enlarges(), enlarges);
    QVERIFY(g.zoom() <= g.maxZoom());
    QVERIFY(!g.setZoom(asked)); // already at the limit: nothing changes
}

void FrameGeometryTest::zoomKeepsTheCentre()
{
    FrameGeometry g(QSize(4000, 3000));
    QVERIFY(g.setZoom(0.1));
    QCOMPARE(g.frame(), QRectF(1500, 700, 1000, 1600));
    // Dragging the photo right and down moves the frame left and up. At zoom 0.1, 10 and 20 card
    // pixels are 100 and 200 photo pixels, which takes the centre from (2000, 1500) to (1900,
    // 1300).
    QVERIFY(g.panBy(QPointF(10, 20)));
    QCOMPARE(g.centre(), QPointF(1900, 1300));
    QVERIFY(g.zoomBy(2));
    // At zoom 0.2 the frame measures 500x800, and half of that taken from the centre gives 1900 -
    // 250 = 1650 and 1300 - 400 = 900.
    QCOMPARE(g.frame(), QRectF(1650, 900, 500, 800));
    // Out past the fill: the zoom stops there and the frame, as tall as the
    // photo, is centred on that axis.
    QVERIFY(g.zoomBy(0.1));
    QCOMPARE(g.zoom(), 160.0 / 3000);
    // The centre across is still 1900, so the left edge is 1900 - 937.5 = 962.5. Only the axis
    // without room to move has been centred again.
    QCOMPARE(g.frame(), QRectF(962.5, 0, 1875, 3000));
}

void FrameGeometryTest::panLimits_data()
{
    QTest::addColumn<FrameGeometry::Mode>("mode");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<bool>("moved");
    const auto fill = FrameGeometry::Mode::Fill;
    const auto fit = FrameGeometry::Mode::Fit;
    const double fillZoom = 160.0 / 3000;
    QTest::newRow("drag right: stops at the left edge") << fill << fillZoom << QPointF(1000, 0) << QRectF(0, 0, 1875, 3000) << true;
    // The furthest left edge that keeps the frame on the photo is 4000 - 1875 = 2125.
    QTest::newRow("drag left: stops at the right edge") << fill << fillZoom << QPointF(-1000, 0) << QRectF(2125, 0, 1875, 3000) << true;
    QTest::newRow("full height: no vertical move") << fill << fillZoom << QPointF(0, 50) << QRectF(1062.5, 0, 1875, 3000) << false;
    QTest::newRow("zoomed: moves freely") << fill << 0.1 << QPointF(10, 20) << QRectF(1400, 500, 1000, 1600) << true;
    QTest::newRow("zoomed: stops at the bottom") << fill << 0.1 << QPointF(0, -1000) << QRectF(1500, 1400, 1000, 1600) << true;
    QTest::newRow("fit: the photo stays centred") << fit << 0.025 << QPointF(30, 30) << QRectF(0, -1700, 4000, 6400) << false;
    // The axes are limited separately. Across, the pan asks for 2500 pixels from 750 and stops at
    // 4000 - 2500 = 1500. Down, the frame is taller than the photo and stays at (3000 - 4000) / 2
    // = -500. Movement on one axis is enough to report true.
    QTest::newRow("fit zoomed: on the photo across, centred down") << fit << 0.04 << QPointF(-100, 50) << QRectF(1500, -500, 2500, 4000) << true;
}

void FrameGeometryTest::panLimits()
{
    QFETCH(FrameGeometry::Mode, mode);
    QFETCH(double, zoom);
    QFETCH(QPointF, pan);
    QFETCH(QRectF, frame);
    QFETCH(bool, moved);
    FrameGeometry g(QSize(4000, 3000));
    if (mode == FrameGeometry::Mode::Fit)
        g.fit();
    g.setZoom(zoom);
    QCOMPARE(g.panBy(pan), moved);
    QCOMPARE(g.frame(), frame);
    // Neither zooming nor panning switches the mode: a fitted frame zoomed in to 0.04 still counts
    // as Fit.
    QCOMPARE(g.mode(), mode);
}

// A frame put on a photo point (the subject's, or the middle's) stays on
// the photo as a drag's does, and turned photos are placed in photo pixels.
void FrameGeometryTest::moveCentre_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<bool>("moved");
    const double fillZoom = 160.0 / 3000;
    QTest::newRow("the middle, already there") << 0 << fillZoom << QPointF(2000, 1500) << QRectF(1062.5, 0, 1875, 3000) << false;
    // A frame 1875 wide cannot have its centre left of 937.5, so asking for 300 stops at the edge.
    // The height asked for has no effect, as the frame already spans the photo.
    QTest::newRow("near the left edge: stops at it") << 0 << fillZoom << QPointF(300, 2900) << QRectF(0, 0, 1875, 3000) << true;
    QTest::newRow("inside: on the point") << 0 << fillZoom << QPointF(3000, 100) << QRectF(2062.5, 0, 1875, 3000) << true;
    QTest::newRow("zoomed: both ways") << 0 << 0.1 << QPointF(3000, 1000) << QRectF(2500, 200, 1000, 1600) << true;
    // The target is given on the unturned photo. A clockwise turn takes (x, y) to (3000 - y, x),
    // so (3000, 1000) becomes (2000, 3000), and half of 1000x1600 taken off gives (1500, 2200).
    QTest::newRow("turned: along the photo's height") << 1 << 0.1 << QPointF(3000, 1000) << QRectF(1500, 2200, 1000, 1600) << true;
}

void FrameGeometryTest::moveCentre()
{
    QFETCH(int, turns);
    QFETCH(double, zoom);
    QFETCH(QPointF, to);
    QFETCH(QRectF, frame);
    QFETCH(bool, moved);
    FrameGeometry g(QSize(4000, 3000));
    g.rotate(turns);
    g.setZoom(zoom);
    QCOMPARE(g.moveCentreTo(to), moved);
    QCOMPARE(g.frame(), frame);
    // Where the first move did nothing, the frame is in the middle already and the result is left
    // open. The call must stay on the left of the ||, so that it runs in every row.
    QVERIFY(g.moveToMiddle() || !moved);
    FrameGeometry middle(QSize(4000, 3000));
    middle.rotate(turns);
    middle.setZoom(zoom);
    QCOMPARE(g, middle);
}

void FrameGeometryTest::quarterTurns_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("rotatedSize");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QPointF>("topLeftFrom");     // photo point of card (0, 0)
    QTest::addColumn<QPointF>("bottomRightFrom"); // photo point of card (100, 160)
    const QRectF upright(1062.5, 0, 1875, 3000);
    const QRectF sideways(250, 0, 2500, 4000);
    QTest::newRow("none") << 0 << 0 << QSize(4000, 3000) << upright << QPointF(1062.5, 0) << QPointF(2937.5, 3000);
    // Card corner (0, 0) lies at (250, 0) on the turned photo. Undoing the turn, x is the turned
    // y, 0, and y is 3000 - 250 = 2750.
    QTest::newRow("clockwise") << 1 << 1 << QSize(3000, 4000) << sideways << QPointF(0, 2750) << QPointF(4000, 250);
    QTest::newRow("half") << 2 << 2 << QSize(4000, 3000) << upright << QPointF(2937.5, 3000) << QPointF(1062.5, 0);
    // The rotation is kept within 0 to 3, so -1 becomes 3, just as 4 becomes 0 and 5 becomes 1.
    QTest::newRow("counter-clockwise") << -1 << 3 << QSize(3000, 4000) << sideways << QPointF(4000, 250) << QPointF(0, 2750);
    QTest::newRow("full turn") << 4 << 0 << QSize(4000, 3000) << upright << QPointF(1062.5, 0) << QPointF(2937.5, 3000);
    QTest::newRow("five quarters") << 5 << 1 << QSize(3000, 4000) << sideways << QPointF(0, 2750) << QPointF(4000, 250);
}

void FrameGeometryTest::quarterTurns()
{
    QFETCH(int, turns);
    QFETCH(int, rotation);
    QFETCH(QSize, rotatedSize);
    QFETCH(QRectF, frame);
    QFETCH(QPointF, topLeftFrom);
    QFETCH(QPointF, bottomRightFrom);
    FrameGeometry g(QSize(4000, 3000));
    g.rotate(turns);
    QCOMPARE(g.rotation(), rotation);
    QCOMPARE(g.rotatedSize(), rotatedSize);
    QCOMPARE(g.frame(), frame);
    // A frame at the fill's zoom stays at the fill after a turn, though the figure changes: from
    // 160/3000 upright to 0.04 sideways.
    QCOMPARE(g.zoom(), g.minZoom());
    // Both sideways turns have the same size and frame; only the mapped corners tell clockwise
    // from counter-clockwise.
    QCOMPARE(g.cardToPhoto().map(QPointF(0, 0)), topLeftFrom);
    QCOMPARE(g.cardToPhoto().map(QPointF(100, 160)), bottomRightFrom);
}

void FrameGeometryTest::turnKeepsAZoomedFrame()
{
    FrameGeometry g(QSize(4000, 3000));
    // A zoom of 0.2 lies within the limits of both orientations, and the centre, (1800, 1650)
    // after the pan, is far enough from the edges either way. So no limit interferes, and the turn
    // must keep zoom and centre exactly.
    g.setZoom(0.2);
    g.panBy(QPointF(40, -30));
    const QPointF centre = g.centre();
    g.rotate(1);
    QCOMPARE(g.zoom(), 0.2);
    QCOMPARE(g.centre(), centre);
    QCOMPARE(g.cardToPhoto().map(QPointF(50, 80)), centre);
    g.rotate(-1);
    QCOMPARE(g.centre(), centre);
}

void FrameGeometryTest::turnKeepsFit()
{
    FrameGeometry g(QSize(4000, 3000));
    g.fit();
    g.rotate(1);
    QCOMPARE(g.mode(), FrameGeometry::Mode::Fit);
    // Turned, the photo measures 3000x4000 and fits at 100/3000. The frame is 4800 high and starts
    // at (4000 - 4800) / 2 = -400, the same as for the portrait photo above.
    QCOMPARE(g.frame(), QRectF(0, -400, 3000, 4800));
}

// These tests only calculate, so they run without a display.
QTEST_GUILESS_MAIN(FrameGeometryTest)
#include "tst_framegeometry.moc"
