/*
 * Tests of the game window played with the mouse: what it paints and on which tick, how clicks and
 * the pointer behave, and when the timer runs. A test usually starts a game, finds cards by value
 * with cellsOf(), turns them, and moves time on by calling tick() itself, so that results do not
 * hang on the real clock. Pictures are judged by the colour each card shows, which tells its face
 * from its back and one card set from another. A pair turned up, matching or not, starts a pause
 * of ticksPerPause ticks, and tests that go on playing must tick through it first.
 */
#include "gamewindowtest.h"

using namespace gamewindowtest;

namespace {

// How many cells show their face in the set of `base`; -1 when a cell shows
// neither its face nor that set's back.
int facesShown(const QImage &image, const TGameState &state, int base)
{
    // Each cell is compared with the face of its own value, so a card showing another card's face
    // gives -1, not a count. A result of 0 therefore means that every card shows its back.
    int faces = 0;
    for (const auto &row : state.Board) {
        for (const TBoardCell &cell : row) {
            const QRgb shown = shownOn(image, cell);
            if (fixtures::sameColour(shown, faceColour(base, cell.CardValue)))
                ++faces;
            else if (!fixtures::sameColour(shown, backColour(base)))
                return -1;
        }
    }
    return faces;
}

// A point in the 10-pixel gap right of a cell.
QPoint gapRightOf(const TBoardCell &cell)
{
    // Halfway across the gap and halfway down the card, so a pixel of rounding either way still
    // misses both cards.
    return {cell.CardRect.Right + 5, (cell.CardRect.Top + cell.CardRect.Bottom) / 2};
}

// Counts the paints a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for other events.
        count += event->type() == QEvent::Paint;
        // Lets the event go on to the widget; returning true would swallow the paint being
        // counted.
        return false;
    }
};

enum class Ending { Won, Lost };
// What happens just before the ticks are counted in paintsOnlyWhatChanged().
enum class Action { None, NewGame, TurnCard, ClickGap, MovePointer, OpenOptions, Miss, Match, WinLastPair };
// Where the pointer is, or how the game stands, when pointer() asks for the cursor's shape.
enum class Situation { NoGame, FaceDown, Gap, CardEdge, Turned, Found, Pause, Ended };
enum class Change { TurnIt, EndTheGame, EndThePause };

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Action)

class TestGamePlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserSets(); }
    void startShowsEveryFace();
    void paintsOnlyWhatChanged_data();
    void paintsOnlyWhatChanged();
    void newGameShowsBacksAndChances();
    void pressAndRelease_data();
    void pressAndRelease();
    void missTurnsBackOnTheTwentySecondTick();
    void endedGameShowsEveryFace_data();
    void endedGameShowsEveryFace();
    void pointer_data();
    void pointer();
    void pointerFollowsTheGame_data();
    void pointerFollowsTheGame();
    void restingWindowStartsNoTick();
    void ticksKeepThePhase_data();
    void ticksKeepThePhase();
    void setSwitchedDuringGame();
    void setsMenuOnlyBetweenGames();
};

void TestGamePlay::startShowsEveryFace()
{
    Game game;
    const QImage image = painted(*game);
    // The size of the board's painting area. The points tested below lie near its opposite
    // corners, clear of the cards.
    QCOMPARE(image.size(), QSize(794, 525));
    QCOMPARE(facesShown(image, game.state(), defaultBase), 18);
    QVERIFY(fixtures::sameColour(image.pixel(5, 5), QColor(116, 84, 156)));
    QVERIFY(fixtures::sameColour(image.pixel(790, 520), QColor(116, 84, 156)));
    // White is the colour of the chances text, so finding none in its area means that no text is
    // drawn before a game.
    QVERIFY(whiteBounds(image, chancesArea).isNull());
}

void TestGamePlay::paintsOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("paints"); // per tick after the action

    // The quiet ticks of a pause. For a pause of n ticks the rows below read: tick 1 paints the
    // second card, ticks 2 to n paint nothing, tick n + 1 paints the end of the pause, and two
    // more show that it is quiet again.
    const QString pause = QString(int(ticksPerPause) - 1, '0');
    QTest::newRow("nothing, before a game") << false << Action::None << "00000000";
    QTest::newRow("nothing, in a game") << true << Action::None << "00000000";
    QTest::newRow("new game") << false << Action::NewGame << "1000";
    QTest::newRow("new game during a game") << true << Action::NewGame << "1000";
    QTest::newRow("card turned") << true << Action::TurnCard << "1000";
    QTest::newRow("click in a gap") << true << Action::ClickGap << "0000";
    QTest::newRow("pointer moved") << true << Action::MovePointer << "0000";
    QTest::newRow("Options opened") << false << Action::OpenOptions << "0000";
    // The tick that ends the pause paints before it turns the cards back, as
    // every tick once did, so the backs show on the next tick: once.
    QTest::newRow("miss, then its pause") << true << Action::Miss << "1" + pause + "100";
    QTest::newRow("match, then its pause") << true << Action::Match << "1" + pause + "100";
    QTest::newRow("last pair, then its pause") << true << Action::WinLastPair << "1" + pause + "100";
}

// The window repaints on a tick only when what it shows has changed, and
// then once.
void TestGamePlay::paintsOnlyWhatChanged()
{
    QFETCH(bool, inGame);
    QFETCH(Action, action);
    QFETCH(QString, paints);

    Game game;
    showStill(*game);
    if (inGame) {
        game->newGameAction()->trigger();
        // Matches all pairs but the last, so that the action itself can win the game.
        if (action == Action::WinLastPair) {
            for (int value = 1; value < pairCount; ++value) {
                turn(*game, cellsOf(game.state(), value).first);
                turn(*game, cellsOf(game.state(), value).second);
                tick(*game, int(ticksPerPause));
            }
        }
        // Uses up any paint still owed by the new game or the last pause. The events are then run
        // before the counter is attached, so that none of this is counted.
        tick(*game);
    }
    QCoreApplication::processEvents();

    // Declared after the Game, so it is destroyed first; Qt then drops the event filter by itself.
    PaintCounter counter(game->paintBox());
    const TBoardPos one = cellsOf(game.state(), 1).first;
    const TBoardPos lastOne = cellsOf(game.state(), pairCount).first;
    switch (action) {
    case Action::None: break;
    case Action::NewGame: game->newGameAction()->trigger(); break;
    case Action::TurnCard: turn(*game, one); break;
    case Action::ClickGap: click(*game, gapRightOf(cellAt(game.state(), one))); break;
    case Action::MovePointer: moveTo(*game, centreOf(game.state(), one)); break;
    case Action::OpenOptions: openOptions(*game); break;
    case Action::Miss:
        turn(*game, one);
        turn(*game, cellsOf(game.state(), 2).first);
        break;
    case Action::Match:
        turn(*game, one);
        turn(*game, cellsOf(game.state(), 1).second);
        break;
    case Action::WinLastPair:
        turn(*game, lastOne);
        turn(*game, cellsOf(game.state(), pairCount).second);
        break;
    }
    // The action alone must not paint at once; that is left to the tick.
    QCOMPARE(counter.count, 0);

    // One digit per tick, so a failure shows which tick painted, and a double paint reads as 2.
    // The name hides the helper painted() for the rest of this function.
    QString painted;
    for (int i = 0; i < paints.size(); ++i) {
        const int before = counter.count;
        tick(*game);
        painted += QString::number(counter.count - before);
    }
    QCOMPARE(painted, paints);
}

void TestGamePlay::newGameShowsBacksAndChances()
{
    Game game;
    game->newGameAction()->trigger();
    tick(*game);
    const QImage image = painted(*game);
    QCOMPARE(facesShown(image, game.state(), defaultBase), 0);

    const QRect text = whiteBounds(image, chancesArea);
    QVERIFY(!text.isNull());
    // Ranges and not exact pixels, as the shapes of the letters depend on the font in use.
    QVERIFY2(text.left() >= 674 && text.left() <= 678, qPrintable(QString::number(text.left())));
    QVERIFY2(text.top() >= 10 && text.top() <= 16, qPrintable(QString::number(text.top())));
    QVERIFY(text.width() > 60);
    QVERIFY(text.height() >= 9 && text.height() <= 24);
}

void TestGamePlay::pressAndRelease_data()
{
    QTest::addColumn<bool>("leftHeldInGap");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("onCard");
    // A null point stands for a release where the press was, so (0, 0) cannot be given as a place
    // of its own.
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("faces");

    QTest::newRow("left click on a card") << false << Qt::LeftButton << true << QPoint() << 1;
    // The press alone turns the card, so it does not matter where the button comes up.
    QTest::newRow("released far away") << false << Qt::LeftButton << true << QPoint(780, 520) << 1;
    QTest::newRow("left click in a gap") << false << Qt::LeftButton << false << QPoint() << 0;
    QTest::newRow("right click on a card") << false << Qt::RightButton << true << QPoint() << 0;
    // The buttons held count, not the one that went down.
    QTest::newRow("right click on a card, left held") << true << Qt::RightButton << true << QPoint() << 1;
}

void TestGamePlay::pressAndRelease()
{
    QFETCH(bool, leftHeldInGap);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, onCard);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, faces);

    Game game;
    game->newGameAction()->trigger();
    const TBoardCell &cell = game.state().Board[1][3];
    const QPoint pressAt = onCard ? centreOf(cell) : gapRightOf(cell);
    // Pressing in the gap turns nothing, but leaves the left button down for the press that
    // follows.
    if (leftHeldInGap)
        QTest::mousePress(game->paintBox(), Qt::LeftButton, {}, gapRightOf(cell));
    QTest::mousePress(game->paintBox(), button, {}, pressAt);
    QTest::mouseRelease(game->paintBox(), button, {}, releaseAt.isNull() ? pressAt : releaseAt);
    // QTest remembers which buttons are down, so without this release the left one would still
    // count as held later on.
    if (leftHeldInGap)
        QTest::mouseRelease(game->paintBox(), Qt::LeftButton, {}, gapRightOf(cell));

    // No tick is needed first: painted() shows the game as it stands now.
    const QImage image = painted(*game);
    QCOMPARE(facesShown(image, game.state(), defaultBase), faces);
    // The count alone would also pass if some other card had been turned.
    if (faces == 1)
        QVERIFY(fixtures::sameColour(shownOn(image, cell), faceColour(defaultBase, cell.CardValue)));
}

void TestGamePlay::missTurnsBackOnTheTwentySecondTick()
{
    Game game;
    game->newGameAction()->trigger();
    const TBoardPos one = cellsOf(game.state(), 1).first;
    const TBoardPos two = cellsOf(game.state(), 2).first;
    turn(*game, one);
    turn(*game, two);

    // The last tick on which both cards must still be up.
    tick(*game, int(ticksPerPause) - 1);
    QImage image = painted(*game);
    QCOMPARE(facesShown(image, game.state(), defaultBase), 2);
    QVERIFY(fixtures::sameColour(shownOn(image, cellAt(game.state(), two)), faceColour(defaultBase, 2)));

    // This tick ends the pause, and the picture taken after it already shows the backs.
    tick(*game);
    image = painted(*game);
    QCOMPARE(facesShown(image, game.state(), defaultBase), 0);
    // One miss does not end the game, so the chances are still shown.
    QVERIFY(!whiteBounds(image, chancesArea).isNull());
}

void TestGamePlay::endedGameShowsEveryFace_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("won") << Ending::Won;
    QTest::newRow("lost") << Ending::Lost;
}

void TestGamePlay::endedGameShowsEveryFace()
{
    QFETCH(Ending, ending);
    Game game;
    game->newGameAction()->trigger();
    ending == Ending::Won ? winGame(*game) : loseGame(*game);
    QCOMPARE(game.state().GameWon, ending == Ending::Won);
    QCOMPARE(game.state().GameLost, ending == Ending::Lost);

    const QImage image = painted(*game);
    // Winning leaves every card up anyway; after a loss this shows that cards never found are
    // turned up as well.
    QCOMPARE(facesShown(image, game.state(), defaultBase), 18);
    QVERIFY(whiteBounds(image, chancesArea).isNull());
    QCOMPARE(game.dialogs.informations, QStringList());
    QCOMPARE(game.dialogs.warnings.size(), 0);
}

void TestGamePlay::pointer_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Qt::CursorShape>("shape");

    QTest::newRow("no game") << Situation::NoGame << Qt::ArrowCursor;
    QTest::newRow("face-down card") << Situation::FaceDown << Qt::PointingHandCursor;
    QTest::newRow("gap") << Situation::Gap << Qt::ArrowCursor;
    // Inside the card's rectangle but only 3 pixels from its left side, which does not count as
    // the card.
    QTest::newRow("card's rim") << Situation::CardEdge << Qt::ArrowCursor;
    QTest::newRow("turned card") << Situation::Turned << Qt::ArrowCursor;
    QTest::newRow("found card") << Situation::Found << Qt::ArrowCursor;
    QTest::newRow("reveal pause") << Situation::Pause << Qt::ArrowCursor;
    QTest::newRow("game just ended") << Situation::Ended << Qt::ArrowCursor;
}

void TestGamePlay::pointer()
{
    QFETCH(Situation, situation);
    QFETCH(Qt::CursorShape, shape);

    Game game;
    showStill(*game);
    if (situation != Situation::NoGame)
        game->newGameAction()->trigger();

    const TBoardPos one = cellsOf(game.state(), 1).first;
    const TBoardPos otherOne = cellsOf(game.state(), 1).second;
    const TBoardPos two = cellsOf(game.state(), 2).first;
    const TBoardCell &cell = cellAt(game.state(), one);
    // The middle of a card of value 1, unless the situation asks for another place.
    QPoint at = centreOf(cell);
    switch (situation) {
    case Situation::NoGame:
    case Situation::FaceDown:
        break;
    case Situation::Gap:
        at = gapRightOf(cell);
        break;
    case Situation::CardEdge:
        at = QPoint(cell.CardRect.Left + 3, cell.CardRect.Top + 50);
        break;
    case Situation::Turned:
        turn(*game, one);
        break;
    case Situation::Found:
        turn(*game, one);
        turn(*game, otherOne);
        // Without this the arrow could come from the pause and not from the card being found.
        tick(*game, int(ticksPerPause));
        break;
    // The two cards turned leave the one under the pointer face down, so only the pause can
    // explain the arrow.
    case Situation::Pause:
        turn(*game, two);
        turn(*game, otherOne);
        break;
    case Situation::Ended:
        winGame(*game);
        break;
    }
    // The pointer moves after the game has changed; pointerFollowsTheGame() takes the other order.
    moveTo(*game, at);
    QCOMPARE(game->paintBox()->cursor().shape(), shape);
}

void TestGamePlay::pointerFollowsTheGame_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Qt::CursorShape>("before");
    QTest::addColumn<Qt::CursorShape>("after");

    QTest::newRow("card turned under the pointer") << Change::TurnIt << Qt::PointingHandCursor << Qt::ArrowCursor;
    QTest::newRow("last pair ends the game") << Change::EndTheGame << Qt::PointingHandCursor << Qt::ArrowCursor;
    QTest::newRow("pause ends under the pointer") << Change::EndThePause << Qt::ArrowCursor << Qt::PointingHandCursor;
}

// The pointer rests while the game changes under it.
void TestGamePlay::pointerFollowsTheGame()
{
    QFETCH(Change, change);
    QFETCH(Qt::CursorShape, before);
    QFETCH(Qt::CursorShape, after);

    Game game;
    showStill(*game);
    game->newGameAction()->trigger();
    // A card still face down in the first two cases, so both begin with the hand.
    QPoint at = centreOf(cellAt(game.state(), cellsOf(game.state(), 9).second));
    // Values 1 to 8 are matched and one card of the last pair is up, so the click on its partner
    // below wins the game.
    if (change == Change::EndTheGame) {
        for (int value = 1; value <= 8; ++value) {
            turn(*game, cellsOf(game.state(), value).first);
            turn(*game, cellsOf(game.state(), value).second);
            tick(*game, int(ticksPerPause));
        }
        turn(*game, cellsOf(game.state(), 9).first);
    }
    if (change == Change::EndThePause) {
        turn(*game, cellsOf(game.state(), 1).first);
        turn(*game, cellsOf(game.state(), 2).first);
        // This card is up during the pause, hence the arrow, and is turned back when the pause
        // ends, hence the hand.
        at = centreOf(cellAt(game.state(), cellsOf(game.state(), 1).first));
    }
    moveTo(*game, at);
    QCOMPARE(game->paintBox()->cursor().shape(), before);

    if (change == Change::EndThePause)
        tick(*game, int(ticksPerPause));
    else
        click(*game, at);
    // When the pause ends only ticks have passed since the last check, so the shape must be
    // updated without a mouse move.
    QCOMPARE(game->paintBox()->cursor().shape(), after);
}

// The shown window wakes the program only while something is due: a tick
// that paints a new game, the ticks of a reveal pause and the one that
// paints its end; none at rest.
void TestGamePlay::restingWindowStartsNoTick()
{
    Game game;
    // This test leaves the ticking to the window's own timer and does not call tick().
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game.window.get()));
    int ticks = 0;
    connect(game->timer(), &zelki::Ticker::tick, game.window.get(), [&] { ++ticks; });
    QCoreApplication::processEvents();
    QVERIFY(!game->timer()->isActive());
    // Longer than three ticks of 45 milliseconds, so a timer left running would show up in the
    // count.
    QTest::qWait(150);
    QCOMPARE(ticks, 0);

    game->newGameAction()->trigger();
    QVERIFY(game->timer()->isActive());
    QTRY_VERIFY(!game->timer()->isActive());
    QCOMPARE(ticks, 1);

    ticks = 0;
    turn(*game, cellsOf(game.state(), 1).first);
    turn(*game, cellsOf(game.state(), 2).first);
    // The pause runs in real time here, so the wait is given a longer limit than the usual one.
    QTRY_VERIFY_WITH_TIMEOUT(!game->timer()->isActive(), 10000);
    // The ticks of the pause and the one that paints its end. The count is taken again after a
    // wait to show that the timer stays off.
    QCOMPARE(ticks, int(ticksPerPause) + 1);
    QTest::qWait(150);
    QCOMPARE(ticks, int(ticksPerPause) + 1);
    QVERIFY(!game.state().Pausing);
}

void TestGamePlay::ticksKeepThePhase_data()
{
    // Both columns are milliseconds since the start. Ticks fall on multiples of 45, and waking
    // picks the first one strictly later: 100 gives 135, which is 3 times 45, and 90, itself a
    // tick, gives 135 as well.
    QTest::addColumn<int>("wokenAt");
    QTest::addColumn<int>("tickAt");

    QTest::newRow("right after the start") << 1 << 45;
    QTest::newRow("between two ticks") << 100 << 135;
    QTest::newRow("on a tick") << 90 << 135;
    QTest::newRow("long after") << 10000 << 10035;
}

// Whenever the window wakes it, the tick falls where a timer started with
// the window would have put one, so each frame shows when it always did;
// a tick that asks for another gets the next one, even on a clock that reads
// a millisecond short of the tick.
void TestGamePlay::ticksKeepThePhase()
{
    QFETCH(int, wokenAt);
    QFETCH(int, tickAt);

    // Not a multiple of 45, so ticks counted from the clock's zero would fail: for a wake at 7001
    // they would give 7020 where 7045 is due.
    int64_t now = 7000;
    // The ticker reads this variable as its clock, so the test sets the time and waits for
    // nothing.
    zelki::Ticker ticker(nullptr, [&] { return now; });
    ticker.start();
    now += wokenAt;
    ticker.wake();
    // A second wake before the tick must not move it.
    ticker.wake();
    QCOMPARE(ticker.nextTick() - 7000, tickAt);

    int ticks = 0;
    connect(&ticker, &zelki::Ticker::tick, &ticker, [&] {
        ++ticks;
        ticker.wake();
    });
    // Worked out from this clock alone, the next tick would be the one now firing. The wake inside
    // the handler must lead to the one after it, 45 milliseconds on, and must not fire a second
    // time.
    now = ticker.nextTick() - 1;
    ticker.fire();
    QCOMPARE(ticks, 1);
    QCOMPARE(ticker.nextTick() - 7000, tickAt + 45);
    ticker.stop();
    QVERIFY(!ticker.isActive());
    // Once stopped, the ticker ignores wakes.
    ticker.wake();
    QVERIFY(!ticker.isActive());
}

void TestGamePlay::setSwitchedDuringGame()
{
    Game game;
    // Done before the game starts, since the menu cannot be opened during one.
    game.openSetMenu();
    game->newGameAction()->trigger();
    tick(*game);
    const TBoardPos one = cellsOf(game.state(), 1).first;
    turn(*game, one);
    const TGameState before = game.state();

    setItem(*game, "autre.zdk")->trigger();

    // Changing the set changes only the pictures: the deal, the turned card and the chances stay
    // as they were.
    QCOMPARE(game.state(), before);
    const QImage image = painted(*game);
    // Measured against the new set, so a single card still drawn from the old one gives -1.
    QCOMPARE(facesShown(image, game.state(), otherBase), 1);
    QVERIFY(fixtures::sameColour(shownOn(image, cellAt(game.state(), one)), faceColour(otherBase, 1)));
    QVERIFY(!whiteBounds(image, chancesArea).isNull());
}

void TestGamePlay::setsMenuOnlyBetweenGames()
{
    Game game;
    showStill(*game);
    // The entry that stands for the whole menu in Options; disabling it shuts off the menu without
    // touching its items.
    QAction *ensembles = game->setsMenu()->menuAction();

    openOptions(*game);
    QVERIFY(ensembles->isEnabled());
    game->newGameAction()->trigger();
    openOptions(*game);
    QVERIFY(!ensembles->isEnabled());
    loseGame(*game);
    // Options is opened again before each check, so the entry is tested as a player would find it.
    openOptions(*game);
    QVERIFY(ensembles->isEnabled());
}

QTEST_MAIN(TestGamePlay)
#include "tst_gameplay.moc"
