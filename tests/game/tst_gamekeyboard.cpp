/*
 * Tests that play the game with keys alone: a frame marks the board cell the keys act on, the
 * arrows, Home, End and Tab move it, and Space or Enter turns its card. Each test makes its own
 * Game, makes a window active so that keys reach the board, sends keys, then compares the game's
 * state or its painted pixels with what is expected. The helpers at the top find the frame from
 * the pixels alone, so a frame drawn in the wrong place fails even when the recorded cell is
 * right. A function whose name ends in _data supplies the rows for the test of the same name.
 */
#include "boardkeys.h"

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

const QColor background(116, 84, 156);

// CardRect leaves out its Right and Bottom, while QRect's two-point constructor counts both
// corners in, hence the subtractions. A card from 10 to 110 gives a QRect from 10 to 109, which is
// 100 pixels wide.
QRect cardRect(const TBoardCell &cell)
{
    return QRect(QPoint(cell.CardRect.Left, cell.CardRect.Top), QPoint(cell.CardRect.Right - 1, cell.CardRect.Bottom - 1));
}

// The pixels between `grown` and `grown - width` pixels out from the card.
QList<QPoint> band(const TBoardCell &cell, int grown, int width)
{
    // With grown 5 and width 3, outer lies 5 pixels out from the card and inner 2, so the points
    // are those 3, 4 and 5 pixels out. Nothing is clipped, so the card must lie at least `grown`
    // pixels inside the image.
    const QRect outer = cardRect(cell).adjusted(-grown, -grown, grown, grown);
    const QRect inner = outer.adjusted(width, width, -width, -width);
    QList<QPoint> points;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (!inner.contains(x, y))
                points.append({x, y});
        }
    }
    return points;
}

// An empty list passes, so a band of no width would prove nothing.
bool allOf(const QImage &image, const QList<QPoint> &points, QColor colour)
{
    return std::all_of(points.begin(), points.end(),
                       [&](QPoint p) { return fixtures::sameColour(image.pixel(p), colour); });
}

// A frame 3 pixels wide, 2 pixels out from the card, with the background
// between them.
bool framed(const QImage &image, const TBoardCell &cell)
{
    // The two bands meet without a gap: 3 to 5 pixels out must be white, 1 and 2 pixels out must
    // be background. A frame drawn one pixel too near or too far fails.
    return allOf(image, band(cell, 5, 3), Qt::white) && allOf(image, band(cell, 2, 2), background);
}

// Not the opposite of framed(): all five pixels round the card must be background, so a partly
// drawn frame fails both.
bool unframed(const QImage &image, const TBoardCell &cell)
{
    return allOf(image, band(cell, 5, 5), background);
}

// The cells whose frame is drawn; a cell half framed counts as neither.
QList<TBoardPos> framedCells(const QImage &image, const TGameState &state)
{
    QList<TBoardPos> cells;
    for (int row = 0; row < boardRows; ++row) {
        for (int column = 0; column < boardColumns; ++column) {
            const TBoardCell &cell = state.Board[row][column];
            // Board is indexed row first, but TBoardPos takes the column first. The entry {-2, -2}
            // is no cell of the board, so a half-drawn frame makes the comparison with a list of
            // real cells fail.
            if (framed(image, cell))
                cells.append({column, row});
            else if (!unframed(image, cell))
                cells.append({-2, -2});
        }
    }
    return cells;
}

// The points of play at which a turn key must change nothing; turnKeyWhereAClickDoesNothing() sets
// each one up.
enum class Moment { NoGame, RevealPause, GameOver, TurnedCard, FoundCard };

// The game but the card under the last mouse press, which only the mouse
// records: the keys turn a card by its place.
TGameState withoutPress(TGameState state)
{
    // The state is a copy, so clearing the press here leaves the game itself alone.
    state.PressedCell = {};
    return state;
}

} // namespace

// QTest's data columns can hold only types known to Qt's meta-object system.
Q_DECLARE_METATYPE(TBoardPos)
Q_DECLARE_METATYPE(Moment)

class TestGameKeyboard : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this slot once, ahead of all the tests.
    void initTestCase() { isolateUserSets(); }
    void boardHasTheFocusAtStart();
    void keysMoveTheFrame_data();
    void keysMoveTheFrame();
    void frameOnlyOnceAKeyIsUsed();
    void frameOnlyWhileTheBoardHasTheFocus();
    void turnKeys_data();
    void turnKeys();
    void turnKeyActsAsAClickAtTheCentre();
    void turnKeyWhereAClickDoesNothing_data();
    void turnKeyWhereAClickDoesNothing();
    void wholeGameWonFromTheKeyboard();
};

void TestGameKeyboard::boardHasTheFocusAtStart()
{
    Game game;
    // focusWidget() gives a widget only while a window of the program is active, so this has to
    // come first.
    showActive(*game);
    QCOMPARE(QApplication::focusWidget(), game->paintBox());
    QCOMPARE(game->boardFocus()->cell(), (TBoardPos{0, 0}));
    QVERIFY(!game->boardFocus()->frameShown());
}

void TestGameKeyboard::keysMoveTheFrame_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<TBoardPos>("cell");

    // Plain ints, so that a key alone and a key joined with its modifiers fit in the same list.
    const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
    const int home = Qt::Key_Home, end = Qt::Key_End, tab = Qt::Key_Tab, backtab = Qt::Key_Backtab;
    const int firstCard = QKeyCombination(Qt::ControlModifier, Qt::Key_Home).toCombined();
    const int lastCard = QKeyCombination(Qt::ControlModifier, Qt::Key_End).toCombined();
    const int shiftTab = QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab).toCombined();

    QTest::newRow("right") << QList<int>{right} << TBoardPos{1, 0};
    QTest::newRow("down, right, up") << QList<int>{down, right, up} << TBoardPos{1, 0};
    QTest::newRow("stops at the left edge") << QList<int>{left} << TBoardPos{0, 0};
    QTest::newRow("stops at the top") << QList<int>{right, up} << TBoardPos{1, 0};
    // Eight steps from column 0 would lead to column 8, but the frame must stay in the last
    // column, 5. Likewise four steps down in the next row must end at row 2.
    QTest::newRow("stops at the right edge") << QList<int>(8, right) << TBoardPos{5, 0};
    QTest::newRow("stops at the bottom") << QList<int>(4, down) << TBoardPos{0, 2};
    QTest::newRow("home: start of the row") << QList<int>{right, right, down, home} << TBoardPos{0, 1};
    QTest::newRow("end: end of the row") << QList<int>{down, end} << TBoardPos{5, 1};
    QTest::newRow("ctrl+end: last card") << QList<int>{lastCard} << TBoardPos{5, 2};
    QTest::newRow("ctrl+home: first card") << QList<int>{down, end, firstCard} << TBoardPos{0, 0};
    QTest::newRow("tab: next card") << QList<int>{tab} << TBoardPos{1, 0};
    // End leads to {5, 0}, and Tab from there goes on to the first column of row 1. The rows below
    // do the same at the ends of the board and backwards.
    QTest::newRow("tab: on to the next row") << QList<int>{end, tab} << TBoardPos{0, 1};
    QTest::newRow("tab: round to the first card") << QList<int>{lastCard, tab} << TBoardPos{0, 0};
    QTest::newRow("shift+tab: round to the last card") << QList<int>{shiftTab} << TBoardPos{5, 2};
    QTest::newRow("shift+tab: back a row") << QList<int>{down, backtab} << TBoardPos{5, 0};
}

void TestGameKeyboard::keysMoveTheFrame()
{
    QFETCH(QList<int>, keys);
    QFETCH(TBoardPos, cell);

    Game game;
    showActive(*game);
    pressAll(*game, keys);
    QCOMPARE(game->boardFocus()->cell(), cell);
    QCOMPARE(QApplication::focusWidget(), game->paintBox());
    // The list must hold this cell and no other, so a frame left behind on a cell passed on the
    // way fails too.
    QCOMPARE(framedCells(painted(*game), game.state()), QList<TBoardPos>{cell});
}

// A player who never touches a key sees no frame, whatever the mouse does.
void TestGameKeyboard::frameOnlyOnceAKeyIsUsed()
{
    Game game;
    showActive(*game);
    QCOMPARE(framedCells(painted(*game), game.state()), QList<TBoardPos>());

    game->newGameAction()->trigger();
    const TBoardPos one = cellsOf(game.state(), 1).first;
    turn(*game, one);
    moveTo(*game, centreOf(cellAt(game.state(), one)));
    // Lets the turned card be painted before the first picture, so that the comparison further
    // down sees only what the key changed.
    tick(*game);
    const QImage mouseOnly = painted(*game);
    QCOMPARE(framedCells(mouseOnly, game.state()), QList<TBoardPos>());

    press(*game, Qt::Key_Right);
    const QImage withFrame = painted(*game);
    // One step right of the starting cell {0, 0}, whichever card the mouse turned.
    QCOMPARE(framedCells(withFrame, game.state()), (QList<TBoardPos>{{1, 0}}));
    // Nothing else changed.
    const QRect outer = cardRect(game.state().Board[0][1]).adjusted(-5, -5, 5, 5);
    // Leaves out just the ring 3 to 5 pixels from the card. The card itself and the 2 pixels of
    // background round it are compared like the rest of the window.
    const QRect inner = outer.adjusted(3, 3, -3, -3);
    for (int y = 0; y < mouseOnly.height(); ++y) {
        for (int x = 0; x < mouseOnly.width(); ++x) {
            const bool onFrame = outer.contains(x, y) && !inner.contains(x, y);
            if (!onFrame && mouseOnly.pixel(x, y) != withFrame.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
        }
    }
}

void TestGameKeyboard::frameOnlyWhileTheBoardHasTheFocus()
{
    Game game;
    showActive(*game);
    press(*game, Qt::Key_Down);
    QVERIFY(game->boardFocus()->frameShown());

    game->paintBox()->clearFocus();
    QVERIFY(!game->boardFocus()->frameShown());
    QCOMPARE(framedCells(painted(*game), game.state()), QList<TBoardPos>());

    // The frame comes back at {0, 1}, so the cell is kept while the focus is away, and focus given
    // by the mouse does not hide a frame already in use.
    game->paintBox()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(framedCells(painted(*game), game.state()), (QList<TBoardPos>{{0, 1}}));
}

void TestGameKeyboard::turnKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("turns");

    QTest::newRow("space") << int(Qt::Key_Space) << false << true;
    QTest::newRow("return") << int(Qt::Key_Return) << false << true;
    // The keypad's Enter carries a modifier of its own, which must not stop the turn as Ctrl does
    // two rows down.
    QTest::newRow("keypad enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined() << false << true;
    QTest::newRow("space held: a repeat") << int(Qt::Key_Space) << true << false;
    QTest::newRow("ctrl+space") << QKeyCombination(Qt::ControlModifier, Qt::Key_Space).toCombined() << false << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << false;
}

void TestGameKeyboard::turnKeys()
{
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, turns);

    Game game;
    showActive(*game);
    game->newGameAction()->trigger();
    tick(*game);
    // The column comes first, so this is Board[1][2] in the checks below.
    walkTo(*game, {2, 1});
    // The frame's paint, which is not the turn's.
    QCoreApplication::processEvents();
    press(*game, QKeyCombination::fromCombined(key), autoRepeat);

    // Counted over the whole board, so that turning a second card as well is caught.
    int faceUp = 0;
    for (const auto &row : game.state().Board)
        faceUp += int(std::count_if(row.begin(), row.end(), [](const TBoardCell &c) { return c.FaceUp; }));
    QCOMPARE(faceUp, turns ? 1 : 0);
    QCOMPARE(game.state().Board[1][2].FaceUp, turns);
    // Shown by the next tick, as a click's turn is.
    QVERIFY(fixtures::sameColour(shownOn(onScreen(*game), game.state().Board[1][2]), backColour(defaultBase)));
    tick(*game);
    QVERIFY(fixtures::sameColour(shownOn(onScreen(*game), game.state().Board[1][2]),
                                 turns ? faceColour(defaultBase, game.state().Board[1][2].CardValue)
                                       : backColour(defaultBase)));
}

// Two windows dealt alike: the keys on one, the mouse on the other, the same
// game after each step.
void TestGameKeyboard::turnKeyActsAsAClickAtTheCentre()
{
    Game keys;
    Game mouse;
    // Only this window is made active, as only its keys depend on the focus.
    showActive(*keys);
    keys->newGameAction()->trigger();
    mouse->newGameAction()->trigger();
    // The steps below compare like with like only if both deals are the same.
    QCOMPARE(keys.state(), mouse.state());

    const auto [one, two] = aMiss(keys.state());
    const TBoardPos otherOne = cellsOf(keys.state(), 1).second;
    // In turn: a first card, the same card again while it is up, a miss, then the first card's
    // partner, the first card for a match, and the partner again once it is found. The second and
    // last steps must do nothing in either window.
    for (TBoardPos cell : {one, one, two, otherOne, one, otherOne}) {
        turnByKeys(*keys, cell);
        turn(*mouse, cell);
        QCOMPARE(withoutPress(keys.state()), withoutPress(mouse.state()));
        // Both windows sit out the pause, or the next turn would be ignored. Asking one of them is
        // enough, since the states have just been found equal.
        if (keys.state().Pausing) {
            tick(*keys, int(ticksPerPause));
            tick(*mouse, int(ticksPerPause));
        }
    }
    QVERIFY(cellAt(keys.state(), one).Found);
}

void TestGameKeyboard::turnKeyWhereAClickDoesNothing_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::newRow("no game") << Moment::NoGame;
    QTest::newRow("reveal pause") << Moment::RevealPause;
    QTest::newRow("game over") << Moment::GameOver;
    QTest::newRow("card already turned") << Moment::TurnedCard;
    QTest::newRow("card found") << Moment::FoundCard;
}

void TestGameKeyboard::turnKeyWhereAClickDoesNothing()
{
    QFETCH(Moment, moment);

    Game game;
    showActive(*game);
    if (moment != Moment::NoGame)
        game->newGameAction()->trigger();
    const auto [one, two] = aMiss(game.state());
    // A card that would be free to turn if only the moment allowed it; the last two cases need one
    // that is already up or found.
    TBoardPos target = cellsOf(game.state(), 3).first;
    switch (moment) {
    case Moment::NoGame:
        break;
    case Moment::RevealPause:
        turnByKeys(*game, one);
        turnByKeys(*game, two);
        // One tick short of the end, so the pause is still on when the keys are pressed.
        tick(*game, int(ticksPerPause) - 1);
        break;
    case Moment::GameOver:
        loseGame(*game);
        break;
    case Moment::TurnedCard:
        turnByKeys(*game, one);
        target = one;
        break;
    case Moment::FoundCard:
        turnByKeys(*game, cellsOf(game.state(), 3).first);
        turnByKeys(*game, cellsOf(game.state(), 3).second);
        // Past the whole pause, so that the card being found is what stops the key, and not the
        // pause.
        tick(*game, int(ticksPerPause));
        break;
    }
    // Comes after the setup, whose own turns may leave the frame on another cell, and before the
    // snapshot, so that walking is not part of what is compared.
    walkTo(*game, target);
    const TGameState before = game.state();
    // Enter too, so that neither key has a way round the rules.
    press(*game, Qt::Key_Space);
    press(*game, Qt::Key_Return);
    // Everything as it was but the press, which the rules record as they
    // record a click's.
    TGameState after = game.state();
    after.PressedCell = before.PressedCell;
    QCOMPARE(after, before);
}

void TestGameKeyboard::wholeGameWonFromTheKeyboard()
{
    Game game;
    showActive(*game);
    // Ctrl+N, the menu's own shortcut.
    QTest::keyClick(game.window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(game.state().GameRunning);
    for (int value = 1; value <= pairCount; ++value) {
        const auto [first, second] = cellsOf(game.state(), value);
        turnByKeys(*game, first);
        turnByKeys(*game, second);
        // A matching pair brings a pause too. It must run out before the next pair is turned, and
        // for the last pair before the win is checked.
        QVERIFY(game.state().Pausing);
        tick(*game, int(ticksPerPause));
    }
    QVERIFY(game.state().GameWon);
    // No pair was missed, and each match added one chance.
    QCOMPARE(game.state().Chances, startChances + pairCount);
    QVERIFY(game.dialogs.warnings.isEmpty() && game.dialogs.errors.isEmpty() && game.dialogs.informations.isEmpty());

    const QImage image = painted(*game);
    for (const auto &row : game.state().Board) {
        for (const TBoardCell &cell : row)
            QVERIFY(fixtures::sameColour(shownOn(image, cell), faceColour(defaultBase, cell.CardValue)));
    }
}

// QTEST_MAIN supplies main(). The .moc file is included because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestGameKeyboard)
#include "tst_gamekeyboard.moc"
