#include "boardkeys.h"
#include "framescale.h"
#include "splitgame.h"

#include <QAccessible>
#include <QWindow>

// "Plein écran". Run once on the offscreen platform's own screen (800 x 800)
// and once on a screen of 1920 x 1080 (see CMakeLists.txt).

using namespace gamewindowtest;
using namespace boardkeys;
using zelki::FrameScale;

namespace {

const QColor background(116, 84, 156);
const QRect topLeftCard(10, 12, cardWidth, cardHeight);

// Shown, and able to go to full screen.
struct SplitGame : splitgame::SplitGame {
    SplitGame() { showActive(*window); }

    zelki::TForm1 &operator*() { return *window; }
    zelki::TForm1 *operator->() { return window.get(); }

    void fullScreen()
    {
        QTest::keyClick(window.get(), Qt::Key_F11);
        QTRY_COMPARE(window->size(), window->screen()->geometry().size());
    }

    // Where the card lies on the screen's pixels, and a point on it that
    // holds the card's left colour.
    QRect shownCard(const TBoardCell &cell) const
    {
        const FrameScale scale = window->frameScale();
        const QPoint at(cell.CardRect.Left, cell.CardRect.Top);
        return {scale.toDevice(at), scale.toDevice(QSize(cardWidth, cardHeight))};
    }
};

bool exactly(QRgb pixel, QColor colour)
{
    return fixtures::sameColour(pixel, colour, 0);
}

} // namespace

class TestGameFullScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateUserSets();
        isolateSettings();
    }
    void scaling_data();
    void scaling();
    void fillsTheScreenAndComesBack();
    void cardsSharpWhereTheyAreShown();
    void clickTurnsTheCardUnderIt();
    void keysAndScreenReaderFollow();
    void anotherSetShowsAtOnce();
};

void TestGameFullScreen::scaling_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QRect>("card"); // the top-left card, in device pixels

    QTest::newRow("classic") << QSize(794, 525) << 1.0 << 1.0 << QRect(10, 12, 100, 160);
    QTest::newRow("classic at 2") << QSize(794, 525) << 2.0 << 1.0 << QRect(20, 24, 200, 320);
    QTest::newRow("1920 x 1080, bands all round") << QSize(1920, 1080) << 1.0 << 2.0 << QRect(186, 39, 200, 320);
    QTest::newRow("1920 x 1080 at 2") << QSize(1920, 1080) << 2.0 << 2.05 << QRect(333, 52, 410, 656);
    QTest::newRow("1280 x 1024, bands above and below")
        << QSize(1280, 1024) << 1.0 << 1.6 << QRect(20, 111, 160, 256);
}

// Every card the same size on whole device pixels, the gaps all alike, and
// a click on any pixel of a card finds it, one beside it does not.
void TestGameFullScreen::scaling()
{
    QFETCH(QSize, area);
    QFETCH(qreal, ratio);
    QFETCH(qreal, factor);
    QFETCH(QRect, card);

    const FrameScale scale = FrameScale::fitting(zelki::TForm1::paintSize, area, ratio, topLeftCard.topLeft());
    QVERIFY(qFuzzyCompare(scale.factor(), factor));
    QCOMPARE(scale.isIdentity(), area == zelki::TForm1::paintSize);
    QCOMPARE(scale.toDevice(topLeftCard.size()), card.size());
    const qreal pixels = card.width() / qreal(cardWidth);
    for (int row = 0; row < boardRows; ++row) {
        for (int column = 0; column < boardColumns; ++column) {
            const QPoint first = topLeftCard.topLeft() + QPoint(110 * column, 170 * row);
            const QPoint last = first + QPoint(cardWidth - 1, cardHeight - 1);
            const QPoint device = scale.toDevice(first);
            QCOMPARE(device, card.topLeft() + QPoint(qRound(110 * column * pixels), qRound(170 * row * pixels)));
            QCOMPARE(scale.toDevice(last + QPoint(1, 1)) - device, QPoint(card.width(), card.height()));
            const auto frameAt = [&](QPoint devicePixel) { return scale.toFrame(QPointF(devicePixel) / ratio); };
            QCOMPARE(frameAt(device), first);
            QCOMPARE(frameAt(device - QPoint(1, 1)), first - QPoint(1, 1));
            QCOMPARE(frameAt(device + QPoint(card.width() - 1, card.height() - 1)), last);
            QCOMPARE(frameAt(device + QPoint(card.width(), card.height())), last + QPoint(1, 1));
        }
    }
    // The frame keeps its proportions, fits, and is centred.
    const QRect frame = scale.toArea(QRect(QPoint(0, 0), zelki::TForm1::paintSize));
    QVERIFY(QRect(QPoint(0, 0), area).contains(frame));
    QVERIFY(qAbs(frame.width() * 525 - frame.height() * 794) <= 794 + 525);
    QVERIFY(qAbs(frame.center().x() - area.width() / 2) <= 1 && qAbs(frame.center().y() - area.height() / 2) <= 1);
}

void TestGameFullScreen::fillsTheScreenAndComesBack()
{
    SplitGame game;
    const QRect classic = game->geometry();
    // Escape means nothing in the classic window.
    QTest::keyClick(game.window.get(), Qt::Key_Escape);
    QVERIFY(!game->isFullScreen());

    game.fullScreen();
    QVERIFY(game->isFullScreen());
    QVERIFY(game->fullScreenAction()->isChecked());
    QCOMPARE(game->paintBox()->height(), game->height() - game->menuBar()->height());
    // The switch asks for no tick: the window at rest stays at rest.
    QVERIFY(!game->timer()->isActive());

    const QImage image = painted(*game);
    QVERIFY(exactly(image.pixel(0, 0), background));
    QVERIFY(exactly(image.pixel(image.width() - 1, image.height() - 1), background));
    const TBoardCell &cell = game->gameState().Board[1][2];
    const QRect shown = game.shownCard(cell);
    QVERIFY(exactly(image.pixel(shown.left() + 2, shown.center().y()), fixtures::seedColour(cell.CardValue)));
    QVERIFY(exactly(image.pixel(shown.right() - 2, shown.center().y()), Qt::white));
    QCOMPARE(game->cardPictures().bytesMade() > 0, game->frameScale().factor() != 1);

    QTest::keyClick(game.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!game->isFullScreen());
    QVERIFY(!game->fullScreenAction()->isChecked());
    QTRY_COMPARE(game->geometry(), classic);
    QCOMPARE(game->paintBox()->size(), zelki::TForm1::paintSize);
    QCOMPARE(game->minimumSize(), game->maximumSize());
    QVERIFY(game->frameScale().isIdentity());
    // Back at the classic size only the set's own pictures are kept.
    game->paintBox()->repaint();
    QCOMPARE(game->cardPictures().bytesMade(), 0);

    // F11 both ways, quicker than the window system answers, and from the
    // menu.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(game.window.get(), Qt::Key_F11);
    QTRY_COMPARE(game->size(), game->screen()->geometry().size());
    // The answers to the older requests change nothing.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QVERIFY(game->isFullScreen() && game->fullScreenAction()->isChecked());
    QTest::keyClick(game.window.get(), Qt::Key_F11);
    QTRY_VERIFY(!game->isFullScreen());
    game->fullScreenAction()->trigger();
    QTRY_VERIFY(game->isFullScreen());

    // The window system ends it of its own, as a window manager's key does.
    game->windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_VERIFY(!game->fullScreenAction()->isChecked());
    QTRY_COMPARE(game->geometry(), classic);
    QVERIFY(!game->isFullScreen());
}

// Placed on whole pixels and made at their size: the card's edges meet the
// background with no colour between, and its middle edge is one smooth step.
void TestGameFullScreen::cardsSharpWhereTheyAreShown()
{
    SplitGame game;
    game.fullScreen();
    const QImage image = painted(*game);
    for (const auto &row : game->gameState().Board) {
        for (const TBoardCell &cell : row) {
            const QRect shown = game.shownCard(cell);
            const int y = shown.center().y();
            const QColor left = fixtures::seedColour(cell.CardValue);
            QVERIFY(exactly(image.pixel(shown.left() - 1, y), background));
            QVERIFY(exactly(image.pixel(shown.left(), y), left));
            QVERIFY(exactly(image.pixel(shown.right(), y), Qt::white));
            QVERIFY(exactly(image.pixel(shown.right() + 1, y), background));
            QVERIFY(exactly(image.pixel(shown.center().x(), shown.top() - 1), background));
            QVERIFY(exactly(image.pixel(shown.left(), shown.top()), left));
            QVERIFY(exactly(image.pixel(shown.left(), shown.bottom()), left));
            QVERIFY(exactly(image.pixel(shown.center().x(), shown.bottom() + 1), background));
            int blended = 0;
            for (int x = shown.left(); x <= shown.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                blended += !exactly(pixel, left) && !exactly(pixel, Qt::white) ? 1 : 0;
            }
            QVERIFY2(blended <= 4, qPrintable(QString::number(blended)));
        }
    }
}

// The rules' hit test, 4 pixels inside a card's edges, is met on the
// scaled pixels of those same classic pixels.
void TestGameFullScreen::clickTurnsTheCardUnderIt()
{
    SplitGame game;
    game.fullScreen();
    game->newGameAction()->trigger();
    const TBoardPos target{3, 1};
    const TRect &rect = cellAt(game->gameState(), target).CardRect;
    const zelki::FrameScale scale = game->frameScale();
    const QPoint firstTurning = scale.toDevice(QPoint(rect.Left + 4, rect.Bottom - 4));

    click(*game, firstTurning - QPoint(1, 0));
    click(*game, scale.toDevice(QPoint(rect.Left + 4, rect.Bottom - 3)));
    click(*game, QPoint(2, 2));
    QCOMPARE(game->gameState().TurnedCount, 0);

    moveTo(*game, firstTurning);
    QCOMPARE(game->paintBox()->cursor().shape(), Qt::PointingHandCursor);
    click(*game, firstTurning);
    QCOMPARE(game->gameState().TurnedCount, 1);
    QCOMPARE(game->gameState().TurnedCells[0], target);
    QVERIFY(cellAt(game->gameState(), target).FaceUp);
}

// The keys' frame is repainted where it is shown, and a screen reader finds
// each card where the screen shows it.
void TestGameFullScreen::keysAndScreenReaderFollow()
{
    SplitGame game;
    game.fullScreen();
    press(*game, Qt::Key_Right);
    press(*game, Qt::Key_Down);
    QCOMPARE(game->boardFocus()->cell(), (TBoardPos{1, 1}));
    const QImage screen = onScreen(*game);
    const QRect shown = game.shownCard(cellAt(game->gameState(), {1, 1}));
    // The frame lies 3 to 5 classic pixels outside the card.
    const int out = qRound(4 * game->frameScale().factor());
    QVERIFY(exactly(screen.pixel(shown.left() - out, shown.center().y()), Qt::white));

    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(game->paintBox());
    QVERIFY(board);
    QAccessibleInterface *card = board->child(1 * 6 + 1);
    QVERIFY(card);
    const QRect onScreenRect = card->rect().translated(-game->paintBox()->mapToGlobal(QPoint(0, 0)));
    QVERIFY2(onScreenRect.contains(shown) && onScreenRect.adjusted(1, 1, -1, -1).intersected(shown)
                                                   == onScreenRect.adjusted(1, 1, -1, -1),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(onScreenRect.x())
                            .arg(onScreenRect.y())
                            .arg(onScreenRect.width())
                            .arg(onScreenRect.height())));
}

// The pictures made at the full screen's size are the old set's: they go.
void TestGameFullScreen::anotherSetShowsAtOnce()
{
    Game game;
    game.openSetMenu();
    QTest::keyClick(game.window.get(), Qt::Key_F11);
    QTRY_COMPARE(game->size(), game->screen()->geometry().size());
    setItem(*game, QStringLiteral("autre.zdk"))->trigger();
    const QImage image = onScreen(*game);
    const zelki::FrameScale scale = game->frameScale();
    for (const auto &row : game.state().Board) {
        for (const TBoardCell &cell : row) {
            const QPoint centre = scale.toDevice(centreOf(cell));
            QVERIFY(exactly(image.pixel(centre), faceColour(otherBase, cell.CardValue)));
        }
    }
}

QTEST_MAIN(TestGameFullScreen)
#include "tst_gamefullscreen.moc"
