/*
 * Tests the rules of a card-pair game as plain state changes: dealing, layout, hit testing,
 * turning cards, pauses, winning and losing, and which of two faces a card shows. Most game tests
 * let reach() play a TGameState into a named situation through the helpers, apply one operation,
 * then compare flags, outcomes or the whole state with a copy taken earlier. Randomness is passed
 * in, either as a scripted list that fixes the board or as a seeded engine with a twin that must
 * stay in step. Time passes just through explicit pause ticks, so a helper that ends in a pause
 * has to be ticked out before the next card can be turned.
 */
#include "gamehelpers.h"

#include <QTest>

#include <random>

using namespace gamehelpers;

namespace {

// Starting points that reach() can produce. The two Pausing values at the end of a game differ
// from Won and Lost in one respect: the pause after the deciding turn is still running.
enum class Situation {
    NoGame,
    FirstCardAwaited,
    SecondCardAwaited,
    SecondCardWithFoundPair,
    PauseAfterMiss,
    PauseAfterMatch,
    WonPausing,
    Won,
    LostPausing,
    Lost,
};

// Plays one whole game, with a match per pair for a win or a miss per chance for a loss. On return
// the pause after the last round is still running, which is what WonPausing and LostPausing need.
void playToEnd(TGameState &s, bool win)
{
    for (int round = 1; round <= (win ? pairCount : startChances); ++round) {
        // The pause is ticked out before a round instead of after it. Cards cannot be turned
        // during a pause, so without this the second round would do nothing, and ticking after the
        // round would end the last pause too.
        if (round > 1)
            ticks(s, ticksPerPause);
        win ? match(s, round) : miss(s);
    }
}

// Builds the state by playing real moves from a fixed deal, not by setting fields, so the result
// is a state the rules themselves can produce. Tests may rely on the values
// "112233/445566/778899".
TGameState reach(Situation situation)
{
    TGameState s = laidOut();
    // Cards are dealt but no game is started, so the board has values while GameRunning keeps its
    // initial value. This returns early because startGame() below would begin a game.
    if (situation == Situation::NoGame) {
        DealCards(s.Board, scripted(readingOrderDraws()));
        return s;
    }
    startGame(s);
    switch (situation) {
    // Already handled above; it is listed so that the switch names each enumerator.
    case Situation::NoGame:
    case Situation::FirstCardAwaited:
        break;
    case Situation::SecondCardAwaited:
        turn(s, {0, 0});
        break;
    // Leaves the 1s found, one chance gained and the card at {5, 2} turned alone. The pause after
    // the match must run out first, or that last turn would be ignored.
    case Situation::SecondCardWithFoundPair:
        match(s, 1);
        ticks(s, ticksPerPause);
        turn(s, {5, 2});
        break;
    case Situation::PauseAfterMiss:
        miss(s);
        break;
    case Situation::PauseAfterMatch:
        match(s, 1);
        break;
    case Situation::WonPausing:
    case Situation::Won:
        playToEnd(s, true);
        break;
    case Situation::LostPausing:
    case Situation::Lost:
        playToEnd(s, false);
        break;
    }
    // WonPausing and LostPausing skip this step; it is their sole difference from Won and Lost.
    if (situation == Situation::Won || situation == Situation::Lost)
        ticks(s, ticksPerPause);
    return s;
}

// Adds the "situation" column as well as the rows, since Qt Test needs a column before any row
// fills it. A _data function that calls this should not add that column itself.
void addSituationRows(std::initializer_list<std::pair<const char *, Situation>> rows)
{
    QTest::addColumn<Situation>("situation");
    for (const auto &[name, situation] : rows)
        QTest::newRow(name) << situation;
}

// Counts cards with FaceUp set and ignores Found, so a found pair that has been hidden again adds
// nothing. Turning one card raises the count by exactly one.
int faceUpCount(const TBoard &board)
{
    int count = 0;
    for (const auto &row : board)
        for (const TBoardCell &cell : row)
            count += cell.FaceUp;
    return count;
}

} // namespace

// Lets a failed QCOMPARE print both rectangles. Qt Test frees the returned text with delete[], so
// it has to be a fresh copy from qstrdup, not a pointer into the temporary string.
char *toString(const TRect &rect)
{
    return qstrdup(qPrintable(
        QStringLiteral("(%1, %2, %3, %4)").arg(rect.Left).arg(rect.Top).arg(rect.Right).arg(rect.Bottom)));
}

// Data tables keep their values by meta type, so the project's own types used as columns are
// declared to Qt here.
Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TBoardPos)
Q_DECLARE_METATYPE(TTurnResult)
Q_DECLARE_METATYPE(std::vector<TBoardPos>)

class TestRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs private slots in the order of declaration and finds the table of a test by its
    // name plus "_data". Renaming one of such a pair without the other leaves the test without its
    // rows.
    void dealFollowsDrawOrder_data();
    void dealFollowsDrawOrder();
    void seededDealsHoldEveryPairTwice();
    void layout_data();
    void layout();
    void pointInCard_data();
    void pointInCard();
    void cardAt_data();
    void cardAt();
    void flagOperations();
    void faceShown_data();
    void faceShown();

    void newGameStartsFresh_data();
    void newGameStartsFresh();
    void pressAndRelease_data();
    void pressAndRelease();
    void cardTurnsOnlyOnce_data();
    void cardTurnsOnlyOnce();
    void otherButtonForgetsPressOnly();
    void ninePairsWin();
    void sevenMissesLose();
    void pauseEndsOnItsLastTick_data();
    void pauseEndsOnItsLastTick();
    void newGameDuringPauseGetsFullPause_data();
    void newGameDuringPauseGetsFullPause();
    void inputIgnoredOutsidePlay_data();
    void inputIgnoredOutsidePlay();
    void canTurnAtAgreesWithPressAndRelease_data();
    void canTurnAtAgreesWithPressAndRelease();

    void turnCardSaysWhatHappened_data();
    void turnCardSaysWhatHappened();
    void turnCardIsWhatPressAndReleaseDo_data();
    void turnCardIsWhatPressAndReleaseDo();
    void drawSides_data();
    void drawSides();
    void classicSetDrawsNoSide();
    void sidesFollowTheDrawNotThePlace();
};

// Draws come in twos, a column and then a row, and place the cards in the order 1, 1, 2, 2 up to
// 9, 9. The expected board lists the values row by row, with a slash between rows.
void TestRules::dealFollowsDrawOrder_data()
{
    QTest::addColumn<std::vector<int>>("draws");
    QTest::addColumn<QString>("board");

    QTest::newRow("reading order") << readingOrderDraws() << "112233/445566/778899";
    QTest::newRow("reverse order") << reverseOrderDraws() << "998877/665544/332211";

    // The second card of value 1 lands on the first one, and both coordinates
    // are drawn again, the column first: a redraw of the row alone would put
    // it at (0, 1).
    std::vector<int> redraw = {0, 0, 0, 0, 1, 0};
    // The six numbers above already place both 1s: (0, 0), then (0, 0) again, which is occupied,
    // then (1, 0). The first four numbers of the normal script cover those two cards, so they are
    // skipped here.
    const std::vector<int> rest = readingOrderDraws();
    redraw.insert(redraw.end(), rest.begin() + 4, rest.end());
    QTest::newRow("redraw on an occupied cell") << redraw << "112233/445566/778899";

    // The last card meets two occupied cells before its own.
    std::vector<int> late(rest.begin(), rest.end() - 2);
    // The final two numbers of the script, (5, 2), were cut off. The last 9 now tries (3, 1) and
    // (0, 2), both taken, before it gets (5, 2), so the board is the usual one after four more
    // draws.
    late.insert(late.end(), {3, 1, 0, 2, 5, 2});
    QTest::newRow("last card redrawn twice") << late << "112233/445566/778899";

    // Columns one way and rows the other, so that swapping the two draws
    // gives another board.
    std::vector<int> columnsFirst;
    // Card k goes to column k / 3 and row k % 3. Cards 0 to 2 have the values 1, 1, 2 and fill
    // column 0 downwards, which gives the first digits of the three rows: 1, 1 and 2.
    for (int k = 0; k < boardRows * boardColumns; ++k) {
        columnsFirst.push_back(k / boardRows);
        columnsFirst.push_back(k % boardRows);
    }
    QTest::newRow("column by column") << columnsFirst << "124578/134679/235689";
}

void TestRules::dealFollowsDrawOrder()
{
    QFETCH(std::vector<int>, draws);
    QFETCH(QString, board);

    TBoard b;
    // Receives the upper bound of each draw. It is shared because the scripted function writes to
    // it while the test reads it afterwards.
    auto asked = std::make_shared<std::vector<int>>();
    DealCards(b, scripted(draws, asked));
    QCOMPARE(valuesOf(b), board);

    // Every draw used, alternating a column (of six) and a row (of three).
    QCOMPARE(asked->size(), draws.size());
    // The alternation holds across redraws as well: a retry takes a column and a row again, so the
    // index parity stays aligned with the kind of draw.
    for (std::size_t i = 0; i < asked->size(); ++i)
        QCOMPARE((*asked)[i], i % 2 == 0 ? boardColumns : boardRows);
}

// Checks many random deals for completeness, for leaving flags and rectangles alone, and for being
// repeatable from a seed.
void TestRules::seededDealsHoldEveryPairTwice()
{
    std::mt19937 engine(20240611);
    std::mt19937 twin(20240611);
    const RandomInt random = randomFrom(engine);
    const RandomInt twinRandom = randomFrom(twin);

    TBoard board;
    LayoutBoard(board, 10, 12);
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c) {
            // Mixes set and unset flags over the board, so a deal that cleared, set or moved flags
            // would show up in the comparison with the copy taken below.
            board[r][c].FaceUp = (r + c) % 2 == 0;
            board[r][c].Found = c % 3 == 0;
        }
    const TBoard before = board;

    for (int deal = 0; deal < 500; ++deal) {
        DealCards(board, random);
        // Slot 0 collects anything that is not a value from 1 to 9. A stray 12 is counted there
        // instead of writing past the array, and the check for zero then reports it.
        int counts[pairCount + 1] = {};
        for (const auto &row : board)
            for (const TBoardCell &cell : row)
                ++counts[cell.CardValue <= pairCount ? cell.CardValue : 0];
        QCOMPARE(counts[0], 0);
        for (int v = 1; v <= pairCount; ++v)
            QCOMPARE(counts[v], 2);
        QCOMPARE(flagsOf(board), flagsOf(before));
        for (int r = 0; r < boardRows; ++r)
            for (int c = 0; c < boardColumns; ++c)
                QCOMPARE(board[r][c].CardRect, before[r][c].CardRect);

        // One seed, one sequence of deals.
        TBoard other;
        // This board is new in each round while the other still holds the previous deal. Equal
        // results therefore also show that old card values do not influence a deal, for instance
        // by making cells look occupied.
        DealCards(other, twinRandom);
        QCOMPARE(valuesOf(other), valuesOf(board));
    }
}

// Cards are 100 by 160 and repeat every 110 across and 170 down. The last card starts at 10 + 5 *
// 110 = 560 and 12 + 2 * 170 = 352. A negative y0 shifts the rows by the same sums: -60 + 340 =
// 280.
void TestRules::layout_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<TBoardPos>("cell");
    QTest::addColumn<TRect>("rect");

    QTest::newRow("first card") << 10 << 12 << TBoardPos{0, 0} << TRect{10, 12, 110, 172};
    QTest::newRow("last card") << 10 << 12 << TBoardPos{5, 2} << TRect{560, 352, 660, 512};
    QTest::newRow("middle card") << 10 << 12 << TBoardPos{3, 1} << TRect{340, 182, 440, 342};
    QTest::newRow("negative y0, first") << 10 << -60 << TBoardPos{0, 0} << TRect{10, -60, 110, 100};
    QTest::newRow("negative y0, last") << 10 << -60 << TBoardPos{5, 2} << TRect{560, 280, 660, 440};
}

void TestRules::layout()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(TBoardPos, cell);
    QFETCH(TRect, rect);

    TBoard board;
    // TBoardPos is written column first, but the board is indexed row first. The value and the
    // Found flag are set before the layout to prove that LayoutBoard changes neither.
    board[cell.Row][cell.Column].CardValue = 7;
    board[cell.Row][cell.Column].Found = true;
    LayoutBoard(board, x0, y0);
    const TBoardCell &laid = board[cell.Row][cell.Column];
    QCOMPARE(laid.CardRect, rect);
    QCOMPARE(laid.CardValue, uint8_t(7));
    QVERIFY(laid.Found);
}

// The sensitive area is the card shrunk by 4 on each side, both ends included. For the card from
// 10 to 110 that is x from 14 to 106, and for 12 to 172 it is y from 16 to 168. Each limit is
// tested with the last point inside and the first one outside.
void TestRules::pointInCard_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");

    const TRect card{10, 12, 110, 172};
    QTest::newRow("top-left of the sensitive area") << card << 14 << 16 << true;
    QTest::newRow("one left of it") << card << 13 << 16 << false;
    QTest::newRow("one above it") << card << 14 << 15 << false;
    QTest::newRow("bottom-right of the sensitive area") << card << 106 << 168 << true;
    QTest::newRow("one right of it") << card << 107 << 168 << false;
    QTest::newRow("one below it") << card << 106 << 169 << false;
    QTest::newRow("centre") << card << 60 << 92 << true;
    QTest::newRow("far away") << card << -100000 << 100000 << false;
    const TRect high{10, -60, 110, 100};
    QTest::newRow("negative top, inside") << high << 14 << -56 << true;
    QTest::newRow("negative top, above") << high << 14 << -57 << false;
}

void TestRules::pointInCard()
{
    QFETCH(TRect, rect);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    QCOMPARE(PointInCard(x, y, rect), inside);
}

// The board starts at x = 10, and an empty TBoardPos stands for no card. Column 1 starts at 120
// and row 1 at 182, so (124, 186) is the first sensitive point of that card and 123 falls in its
// margin. A margin gives no card, just like a gap.
void TestRules::cardAt_data()
{
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TBoardPos>("cell");

    QTest::newRow("first card") << 12 << 60 << 92 << TBoardPos{0, 0};
    QTest::newRow("corner of the last card") << 12 << 656 << 508 << TBoardPos{5, 2};
    QTest::newRow("corner of a middle card") << 12 << 124 << 186 << TBoardPos{1, 1};
    QTest::newRow("margin of a middle card") << 12 << 123 << 186 << TBoardPos{};
    QTest::newRow("gap between columns") << 12 << 115 << 92 << TBoardPos{};
    QTest::newRow("gap between rows") << 12 << 60 << 177 << TBoardPos{};
    QTest::newRow("left of the board") << 12 << 0 << 92 << TBoardPos{};
    QTest::newRow("below the board") << 12 << 60 << 600 << TBoardPos{};
    QTest::newRow("far away") << 12 << -5000 << -5000 << TBoardPos{};
    QTest::newRow("negative y0, first card") << -60 << 60 << -50 << TBoardPos{0, 0};
    QTest::newRow("negative y0, last row") << -60 << 400 << 300 << TBoardPos{3, 2};
    QTest::newRow("negative y0, above") << -60 << 60 << -100 << TBoardPos{};
}

void TestRules::cardAt()
{
    QFETCH(int, y0);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TBoardPos, cell);

    TBoard board;
    LayoutBoard(board, 10, y0);
    // Comparing the text forms makes a failure show both cells.
    QCOMPARE(posText(CardAt(board, x, y)), posText(cell));
}

// Starts from a board with both flags set everywhere, then checks the test for completion and the
// two ways of clearing flags.
void TestRules::flagOperations()
{
    TBoard board;
    DealCards(board, scripted(readingOrderDraws()));
    for (auto &row : board)
        for (TBoardCell &cell : row) {
            cell.FaceUp = true;
            cell.Found = true;
        }
    QVERIFY(AllPairsFound(board));
    // One card at a time loses its Found flag, so a check that skipped any cell would fail at that
    // cell, and the message names it.
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c) {
            TBoard missing = board;
            missing[r][c].Found = false;
            QVERIFY2(!AllPairsFound(missing), qPrintable(posText({c, r})));
        }

    // In these flag strings '-' is a card with neither flag, 'u' is face up, 'F' is found and 'U'
    // is both. HideCards turns U into F: it drops FaceUp and keeps Found.
    HideCards(board);
    QCOMPARE(flagsOf(board), "FFFFFF/FFFFFF/FFFFFF");
    // Unlike HideCards this drops Found as well, yet the card values survive, as the last check
    // shows.
    ClearBoardFlags(board);
    QCOMPARE(flagsOf(board), "------/------/------");
    QVERIFY(!AllPairsFound(board));
    QCOMPARE(valuesOf(board), "112233/445566/778899");
}

// Outside a running game each face is visible whatever the flags say. During a game either flag is
// enough to show it.
void TestRules::faceShown_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("faceUp");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("shown");

    QTest::newRow("no game: every face") << false << false << false << true;
    QTest::newRow("in a game, face down") << true << false << false << false;
    QTest::newRow("in a game, turned") << true << true << false << true;
    QTest::newRow("in a game, found") << true << false << true << true;
}

void TestRules::faceShown()
{
    QFETCH(bool, running);
    QFETCH(bool, faceUp);
    QFETCH(bool, found);
    QFETCH(bool, shown);

    TGameState s;
    s.GameRunning = running;
    TBoardCell &cell = s.Board[1][2];
    cell.FaceUp = faceUp;
    cell.Found = found;
    QCOMPARE(isFaceShown(s, cell), shown);
}

void TestRules::newGameStartsFresh_data()
{
    addSituationRows({{"before the first game", Situation::NoGame},
                      {"in the middle of a turn", Situation::SecondCardWithFoundPair},
                      {"during a pause", Situation::PauseAfterMatch},
                      {"after a win", Situation::Won},
                      {"during the last pause of a loss", Situation::LostPausing}});
}

void TestRules::newGameStartsFresh()
{
    QFETCH(Situation, situation);
    TGameState s = reach(situation);
    // Deals in reverse order because reach() used the reading order; with the same script a board
    // that was never dealt again would pass unnoticed.
    NewGame(s, scripted(reverseOrderDraws()));

    // Everything else as at program start, the layout kept.
    TGameState fresh = laidOut();
    // The expected state is put together by hand on a fresh layout, so leftovers such as a pause,
    // a turned card, a win or a found pair make the whole-state comparison fail.
    setValues(fresh.Board, "998877/665544/332211");
    fresh.Chances = 7;
    fresh.GameRunning = true;
    QCOMPARE(s, fresh);
    // The extra parentheses are needed because the preprocessor would split the braces at their
    // commas into further macro arguments.
    QCOMPARE(s.Board[2][5].CardRect, (TRect{560, 352, 660, 512}));
}

// The target is the card at {3, 1}, which spans 340 to 440 and 182 to 342. Its centre is (390,
// 262) and its first sensitive point is (344, 186). The gap to the next card runs from 440 to 450,
// and the board ends at 660.
void TestRules::pressAndRelease_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("leftHeld");
    QTest::addColumn<QString>("flags");

    QTest::newRow("card, released anywhere") << QPoint(390, 262) << true << "------/---u--/------";
    QTest::newRow("sensitive corner") << QPoint(344, 186) << true << "------/---u--/------";
    QTest::newRow("card margin") << QPoint(343, 186) << true << "------/------/------";
    QTest::newRow("gap between cards") << QPoint(445, 262) << true << "------/------/------";
    QTest::newRow("outside the board") << QPoint(700, 262) << true << "------/------/------";
    QTest::newRow("left button not held") << QPoint(390, 262) << false << "------/------/------";
}

void TestRules::pressAndRelease()
{
    QFETCH(QPoint, press);
    QFETCH(bool, leftHeld);
    QFETCH(QString, flags);

    TGameState s = reach(Situation::FirstCardAwaited);
    PressAt(s, press.x(), press.y(), leftHeld);
    // The window reports a release with no point: the pointer may be anywhere.
    const TTurnOutcome outcome = ReleaseTurn(s);
    QCOMPARE(flagsOf(s.Board), flags);
    // The remaining expectations follow from the flags column: a 'u' in it means that one card was
    // turned. Neither result costs a chance or starts a pause, since a single card decides
    // nothing.
    const bool turned = flags.contains('u');
    QCOMPARE(outcome, turned ? TTurnOutcome::Turned : TTurnOutcome::Nothing);
    QCOMPARE(s.TurnedCount, uint8_t(turned ? 1 : 0));
    QCOMPARE(posText(s.TurnedCells[0]), posText(turned ? TBoardPos{3, 1} : TBoardPos{}));
    QCOMPARE(s.Chances, startChances);
    QVERIFY(!s.Pausing);
}

void TestRules::cardTurnsOnlyOnce_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<TBoardPos>("card");

    QTest::newRow("double click") << Situation::FirstCardAwaited << TBoardPos{2, 1};
    QTest::newRow("card turned in this turn") << Situation::SecondCardAwaited << TBoardPos{0, 0};
    QTest::newRow("found card") << Situation::SecondCardWithFoundPair << TBoardPos{1, 0};
}

// Tries the same card twice. The first try succeeds just in the double-click row; in the others
// the card was turned or found earlier, so both tries must do nothing.
void TestRules::cardTurnsOnlyOnce()
{
    QFETCH(Situation, situation);
    QFETCH(TBoardPos, card);

    TGameState s = reach(situation);
    QCOMPARE(turn(s, card), situation == Situation::FirstCardAwaited ? TTurnOutcome::Turned
                                                                      : TTurnOutcome::Nothing);
    const TGameState once = s;
    QCOMPARE(turn(s, card), TTurnOutcome::Nothing);
    QCOMPARE(s, once);
    // Holds for all three rows: the card is either the one turned in this turn, or a found card
    // while {5, 2} waits for its partner.
    QCOMPARE(s.TurnedCount, uint8_t(1));
    QVERIFY(cellAt(s, card).FaceUp || cellAt(s, card).Found);
    // The bool adds 1 where reach() matched a pair, because a match earns a chance: 7 becomes 8.
    QCOMPARE(s.Chances, startChances + (situation == Situation::SecondCardWithFoundPair));
}

// A press without the left button must drop the remembered press and leave cards already turned
// alone.
void TestRules::otherButtonForgetsPressOnly()
{
    TGameState s = reach(Situation::FirstCardAwaited);
    const QPoint p = centreOf(s, {4, 0});
    PressAt(s, p.x(), p.y(), true);
    PressAt(s, p.x(), p.y(), false);
    QCOMPARE(posText(s.PressedCell), posText({}));
    ReleaseTurn(s);
    QCOMPARE(flagsOf(s.Board), "------/------/------");

    // A turn in progress is left as it was and its second card still counts.
    turn(s, {4, 0});
    // The state with one card up, to be compared after a press that is cancelled before its
    // release.
    TGameState oneTurned = s;
    PressAt(s, p.x(), p.y(), true);
    PressAt(s, 0, 0, false);
    QCOMPARE(ReleaseTurn(s), TTurnOutcome::Nothing);
    // The cancelled press leaves no pressed cell, so the copy is given the same value before the
    // comparison of everything else.
    oneTurned.PressedCell = {};
    QCOMPARE(s, oneTurned);
    // Completes the pair of 3s at {4, 0} and {5, 0}. Both cards show as 'U' because the pause
    // after the match has not run yet.
    turn(s, {5, 0});
    QCOMPARE(flagsOf(s.Board), "----UU/------/------");
    QCOMPARE(s.Chances, startChances + 1);
}

// Follows a perfect game. Each match earns a chance, including the last, so the count goes from 7
// to 16.
void TestRules::ninePairsWin()
{
    TGameState s = reach(Situation::FirstCardAwaited);
    for (int value = 1; value <= pairCount; ++value) {
        const auto [a, b] = cellsOf(s, value);
        QCOMPARE(turn(s, a), TTurnOutcome::Turned);
        QVERIFY(!s.Pausing);
        QCOMPARE(turn(s, b), value == pairCount ? TTurnOutcome::Won : TTurnOutcome::PairFound);
        QVERIFY(cellAt(s, a).Found && cellAt(s, b).Found);
        QCOMPARE(s.Chances, startChances + value);
        QVERIFY(s.Pausing);
        // The win is recorded at the ninth match, not at the end of its pause. During that last
        // pause the game is therefore no longer running although Pausing is still set.
        QCOMPARE(s.GameWon, value == pairCount);
        QCOMPARE(s.GameRunning, value != pairCount);
        // Also runs after the last pair: this is what turns the final two cards from 'U' to 'F'
        // for the check below.
        ticks(s, ticksPerPause);
    }
    QVERIFY(!s.GameLost);
    QCOMPARE(s.Chances, 16);
    QCOMPARE(flagsOf(s.Board), "FFFFFF/FFFFFF/FFFFFF");
    QVERIFY(!s.Pausing);
}

// Follows a game of misses from 7 chances down to 0. As with a win, the game stops running at the
// deciding turn while the pause goes on.
void TestRules::sevenMissesLose()
{
    TGameState s = reach(Situation::FirstCardAwaited);
    for (int round = 1; round <= startChances; ++round) {
        QCOMPARE(miss(s), round == startChances ? TTurnOutcome::Lost : TTurnOutcome::Missed);
        QCOMPARE(s.Chances, startChances - round);
        QVERIFY(s.Pausing);
        QCOMPARE(s.GameLost, round == startChances);
        QCOMPARE(s.GameRunning, round != startChances);
        // The last pause is left running, so the two cards of the final miss are still face up in
        // the flags checked at the end.
        if (round < startChances)
            ticks(s, ticksPerPause);
    }
    QVERIFY(!s.GameWon);
    QCOMPARE(flagsOf(s.Board), "u-u---/------/------");
}

// Pair 1 is already found and hidden, hence the leading FF. The match turns the 2s in columns 2
// and 3; the miss turns columns 2 and 4, a 2 and a 3. After the pause a match keeps its cards as
// F, and a miss goes back to '-'.
void TestRules::pauseEndsOnItsLastTick_data()
{
    QTest::addColumn<bool>("matching");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("after");

    QTest::newRow("match") << true << "FFUU--/------/------" << "FFFF--/------/------";
    QTest::newRow("miss") << false << "FFu-u-/------/------" << "FF----/------/------";
}

void TestRules::pauseEndsOnItsLastTick()
{
    QFETCH(bool, matching);
    QFETCH(QString, during);
    QFETCH(QString, after);

    TGameState s = reach(Situation::PauseAfterMatch);
    ticks(s, ticksPerPause);
    QCOMPARE(matching ? match(s, 2) : miss(s, 2), matching ? TTurnOutcome::PairFound : TTurnOutcome::Missed);
    // PauseTick returns true just for the tick that ends the pause, so each earlier one has to
    // return false and leave the cards showing.
    for (uint32_t tick = 1; tick < ticksPerPause; ++tick)
        QVERIFY(!PauseTick(s));
    QCOMPARE(flagsOf(s.Board), during);
    QVERIFY(s.Pausing);
    // The point is the centre of the card at {5, 2}, which is face down in both rows. The pause is
    // thus the one reason for refusing it here, and the same point is accepted once the pause is
    // over.
    QVERIFY(!CanTurnAt(s, 610, 432));

    QVERIFY(PauseTick(s));
    QCOMPARE(flagsOf(s.Board), after);
    QVERIFY(!s.Pausing);
    QCOMPARE(s.PauseTicks, 0u);
    QVERIFY(CanTurnAt(s, 610, 432));
}

void TestRules::newGameDuringPauseGetsFullPause_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::newRow("one tick in") << 1;
    QTest::newRow("halfway") << 11;
    QTest::newRow("one tick before the end") << 21;
}

// Interrupts a pause with a new game and misses again. Ticks counted in the old pause must not
// shorten the new one.
void TestRules::newGameDuringPauseGetsFullPause()
{
    QFETCH(int, ticksBefore);

    TGameState s = reach(Situation::PauseAfterMiss);
    ticks(s, ticksBefore);
    startGame(s);
    miss(s);
    // After all but one tick the pause still has to be running. If 21 old ticks had been carried
    // over, it would have ended long before this.
    ticks(s, ticksPerPause - 1);
    QVERIFY(s.Pausing);
    QCOMPARE(flagsOf(s.Board), "u-u---/------/------");
    PauseTick(s);
    QVERIFY(!s.Pausing);
}

void TestRules::inputIgnoredOutsidePlay_data()
{
    addSituationRows({{"before the first game", Situation::NoGame},
                      {"pause after a miss", Situation::PauseAfterMiss},
                      {"pause after a match", Situation::PauseAfterMatch},
                      {"last pause of a win", Situation::WonPausing},
                      {"after a win", Situation::Won},
                      {"last pause of a loss", Situation::LostPausing},
                      {"after a loss", Situation::Lost}});
}

// Presses, releases and ticks must leave no trace when no card may be turned, which includes the
// pauses within and at the end of a game.
void TestRules::inputIgnoredOutsidePlay()
{
    QFETCH(Situation, situation);

    TGameState s = reach(situation);
    // Remembered from the start, because the tick check below applies only to situations without a
    // pause.
    const bool pausing = s.Pausing;
    const TGameState before = s;
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c) {
            const QPoint p = centreOf(s, {c, r});
            QVERIFY(!CanTurnAt(s, p.x(), p.y()));
            PressAt(s, p.x(), p.y(), true);
            QCOMPARE(ReleaseTurn(s), TTurnOutcome::Nothing);
            PressAt(s, p.x(), p.y(), false);
            QCOMPARE(ReleaseTurn(s), TTurnOutcome::Nothing);
        }
    QCOMPARE(s, before);

    // Ticks outside a pause count nothing.
    if (!pausing) {
        // Runs five ticks beyond a full pause, so a counter that moved by mistake would have time
        // to reach its end.
        for (uint32_t i = 0; i < ticksPerPause + 5; ++i)
            QVERIFY(!PauseTick(s));
        QCOMPARE(s, before);
    }
}

void TestRules::canTurnAtAgreesWithPressAndRelease_data()
{
    addSituationRows({{"no game", Situation::NoGame},
                      {"first card awaited", Situation::FirstCardAwaited},
                      {"second card awaited", Situation::SecondCardAwaited},
                      {"found pair on the board", Situation::SecondCardWithFoundPair},
                      {"pause", Situation::PauseAfterMiss},
                      {"won", Situation::Won},
                      {"lost", Situation::Lost}});
}

// CanTurnAt predicts what a press and release would do without changing the state. This sweeps
// points over the board and its surroundings and compares the prediction with the real effect.
void TestRules::canTurnAtAgreesWithPressAndRelease()
{
    QFETCH(Situation, situation);

    const TGameState s = reach(situation);
    int turnable = 0;
    // Every second pixel around each card's edges and a coarse grid elsewhere.
    for (int y = -20; y <= 540; y += 2) {
        for (int x = -20; x <= 680; x += 2) {
            // For column 1, which starts at 120, this holds for the even x from 112 to 126. A
            // negative left operand gives a negative remainder in C++, so points left of x = 2 or
            // above y = 4 count as near an edge too.
            const bool nearEdge = (x - 10 + 8) % 110 < 16 || (y - 12 + 8) % 170 < 16;
            if (!nearEdge && (x % 14 != 0 || y % 14 != 0))
                continue;
            // Each point gets its own copy; otherwise the first successful turn would change the
            // answer for the points after it.
            TGameState after = s;
            PressAt(after, x, y, true);
            const bool turned = ReleaseTurn(after) != TTurnOutcome::Nothing;
            // The outcome and the board tell the same story.
            if (turned != (faceUpCount(after.Board) > faceUpCount(s.Board)))
                QFAIL(qPrintable(QStringLiteral("at (%1, %2) the outcome disagrees with the board").arg(x).arg(y)));
            // On a mismatch CanTurnAt gave the opposite of turned, so the message prints !turned
            // as its answer.
            if (CanTurnAt(s, x, y) != turned)
                QFAIL(qPrintable(QStringLiteral("at (%1, %2) CanTurnAt says %3").arg(x).arg(y).arg(!turned)));
            turnable += turned;
        }
    }
    // Agreement alone would also hold if nothing could ever be turned. This requires at least one
    // turnable point in the three playing situations and none in the others.
    const bool playing = situation == Situation::FirstCardAwaited
        || situation == Situation::SecondCardAwaited || situation == Situation::SecondCardWithFoundPair;
    QCOMPARE(turnable > 0, playing);
}

// A TTurnResult holds the outcome, the card just turned and the card turned before it. The partner
// stays empty for a first card, and a refused turn gives a default result. Six misses leave one of
// 7 chances, so the next miss loses; eight matches leave just the 9s, so the next match wins.
void TestRules::turnCardSaysWhatHappened_data()
{
    QTest::addColumn<QString>("moves"); // "m3" matches the 3s, "x" misses; each pause ticked out
    QTest::addColumn<std::vector<TBoardPos>>("cards");
    QTest::addColumn<TTurnResult>("result"); // of the last card

    using O = TTurnOutcome;
    using Cards = std::vector<TBoardPos>;
    // The deal is "112233/445566/778899".
    QTest::newRow("first card") << "" << Cards{{3, 1}} << TTurnResult{O::Turned, {3, 1}, {}};
    QTest::newRow("pair") << "" << Cards{{0, 0}, {1, 0}} << TTurnResult{O::PairFound, {1, 0}, {0, 0}};
    QTest::newRow("pair, second half first") << "x" << Cards{{5, 2}, {4, 2}}
                                             << TTurnResult{O::PairFound, {4, 2}, {5, 2}};
    QTest::newRow("miss") << "" << Cards{{0, 0}, {2, 0}} << TTurnResult{O::Missed, {2, 0}, {0, 0}};
    QTest::newRow("last pair") << "m1 m2 m3 m4 m5 m6 m7 m8" << Cards{{4, 2}, {5, 2}}
                               << TTurnResult{O::Won, {5, 2}, {4, 2}};
    QTest::newRow("last chance") << "x x x x x x" << Cards{{3, 1}, {0, 2}} << TTurnResult{O::Lost, {0, 2}, {3, 1}};
    QTest::newRow("card turned in this turn") << "" << Cards{{3, 1}, {3, 1}} << TTurnResult{};
    QTest::newRow("found card") << "m1" << Cards{{1, 0}} << TTurnResult{};
    QTest::newRow("column 6") << "" << Cards{{6, 0}} << TTurnResult{};
    QTest::newRow("row 3") << "" << Cards{{0, 3}} << TTurnResult{};
    QTest::newRow("no cell") << "" << Cards{{-1, -1}} << TTurnResult{};
    QTest::newRow("half a cell") << "" << Cards{{2, -1}} << TTurnResult{};
    QTest::newRow("far away") << "" << Cards{{-5, 100000}} << TTurnResult{};
}

void TestRules::turnCardSaysWhatHappened()
{
    QFETCH(QString, moves);
    QFETCH(std::vector<TBoardPos>, cards);
    QFETCH(TTurnResult, result);

    TGameState s = reach(Situation::FirstCardAwaited);
    // "m3" is read as match(s, 3) by dropping its first letter. The pause after each move is
    // ticked out so that the next one is accepted.
    for (const QString &move : moves.split(' ', Qt::SkipEmptyParts)) {
        move == QLatin1String("x") ? miss(s) : match(s, move.mid(1).toInt());
        ticks(s, ticksPerPause);
    }
    TTurnResult last;
    // Overwritten before each card, so after the loop it holds the state just before the last one.
    // A refused last card must leave exactly that state, even when an earlier card was turned.
    TGameState before = s;
    for (TBoardPos card : cards) {
        before = s;
        last = TurnCard(s, card);
    }
    QCOMPARE(last, result);
    if (result.Outcome == TTurnOutcome::Nothing)
        QCOMPARE(s, before);
    else
        QVERIFY(cellAt(s, result.Cell).FaceUp);
    // A partner is reported when a second card settled the turn, and the two cards must then be
    // both found or both not.
    if (result.Partner.isCell())
        QCOMPARE(cellAt(s, result.Partner).Found, cellAt(s, result.Cell).Found);
}

void TestRules::turnCardIsWhatPressAndReleaseDo_data()
{
    addSituationRows({{"no game", Situation::NoGame},
                      {"first card awaited", Situation::FirstCardAwaited},
                      {"second card awaited", Situation::SecondCardAwaited},
                      {"found pair on the board", Situation::SecondCardWithFoundPair},
                      {"pause", Situation::PauseAfterMatch},
                      {"won", Situation::Won},
                      {"lost", Situation::LostPausing}});
}

// For each card, turning it by cell and by a click on its centre must give the same result and the
// same state, and both predictions must agree with it.
void TestRules::turnCardIsWhatPressAndReleaseDo()
{
    QFETCH(Situation, situation);

    const TGameState s = reach(situation);
    for (int card = 0; card < cardCount; ++card) {
        // The leading :: is needed because the test slot cardAt of this class hides the function
        // of that name.
        const TBoardPos cell = ::cardAt(card);
        const QPoint p = centreOf(s, cell);
        TGameState byPress = s;
        PressAt(byPress, p.x(), p.y(), true);
        const TTurnResult pressed = ReleaseTurn(byPress);
        TGameState byCell = s;
        const TTurnResult turned = TurnCard(byCell, cell);
        QCOMPARE(turned, pressed);
        QCOMPARE(CanTurn(s, cell), turned.Outcome != TTurnOutcome::Nothing);
        QCOMPARE(CanTurnAt(s, p.x(), p.y()), CanTurn(s, cell));
        // Only the press is remembered the mouse's way, and forgotten with the turn.
        QCOMPARE(byCell.PressedCell, pressed.Partner.isCell() ? TBoardPos{} : s.PressedCell);
        // PressedCell is the one field in which the two ways may differ, and it was checked on the
        // line above. Copying it over lets the comparison cover the rest of the state.
        byCell.PressedCell = byPress.PressedCell;
        QCOMPARE(byCell, byPress);
    }
}

// In the sides strings 1 is the first face and 2 the second. Each value with a second face takes
// one draw, in ascending order of value: 0 gives the second face to its first card in reading
// order, 1 to the other. With values 4 and 8 and draws 1, 0, the second 4 and the first 8 get it.
void TestRules::drawSides_data()
{
    QTest::addColumn<QString>("secondFaces"); // per slot, 0 the back to 9
    QTest::addColumn<std::vector<int>>("draws");
    QTest::addColumn<QString>("sides");

    // The deal is "112233/445566/778899".
    QTest::newRow("no second face") << "0000000000" << std::vector<int>{} << "111111/111111/111111";
    QTest::newRow("the back's slot is not a value") << "1000000000" << std::vector<int>{} << "111111/111111/111111";
    QTest::newRow("one value, its first card") << "0100000000" << std::vector<int>{0} << "211111/111111/111111";
    QTest::newRow("one value, its second card") << "0100000000" << std::vector<int>{1} << "121111/111111/111111";
    QTest::newRow("two values, ascending") << "0000100010" << std::vector<int>{1, 0} << "111111/121111/112111";
    QTest::newRow("every value") << "0111111111" << std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0}
                                 << "211221/122112/211221";
}

void TestRules::drawSides()
{
    QFETCH(QString, secondFaces);
    QFETCH(std::vector<int>, draws);
    QFETCH(QString, sides);

    std::array<bool, 10> hasSecondFace{};
    for (int slot = 0; slot < 10; ++slot)
        hasSecondFace[slot] = secondFaces.at(slot) == '1';
    // A state in mid-turn with a found pair, so that a draw which touched flags or turn data would
    // be noticed at the end.
    TGameState s = reach(Situation::SecondCardWithFoundPair);
    // What an earlier draw left is no part of this one.
    for (auto &row : s.Board)
        for (TBoardCell &cell : row)
            cell.Side = 1;
    const TGameState before = s;

    auto asked = std::make_shared<std::vector<int>>();
    DrawSides(s.Board, hasSecondFace, scripted(draws, asked));
    QCOMPARE(sidesOf(s.Board), sides);
    // Each draw must be asked with the bound 2, and the number of draws must match the script, so
    // values without a second face use up none.
    QCOMPARE(*asked, std::vector<int>(draws.size(), 2));
    // Nothing but the sides changes.
    for (int r = 0; r < boardRows; ++r)
        for (int c = 0; c < boardColumns; ++c)
            s.Board[r][c].Side = before.Board[r][c].Side;
    QCOMPARE(s, before);
}

// A classic set's game is dealt exactly as ever: the same draws, the same
// board, and every card on its first face.
void TestRules::classicSetDrawsNoSide()
{
    std::mt19937 engine(424242);
    std::mt19937 twin(424242);
    TGameState s = laidOut();
    TGameState alone = laidOut();
    for (int game = 0; game < 50; ++game) {
        // One game draws sides after the deal and its twin does not. The empty array means that no
        // value has a second face.
        NewGame(s, randomFrom(engine));
        DrawSides(s.Board, {}, randomFrom(engine));
        NewGame(alone, randomFrom(twin));
        QCOMPARE(s, alone);
        QCOMPARE(sidesOf(s.Board), "111111/111111/111111");
        // Engines compare by their full state, so a single extra draw would show here even if the
        // boards happened to agree.
        QVERIFY(engine == twin);
        // A deal puts back on its first face a card left on its second.
        s.Board[game % boardRows][game % boardColumns].Side = 1;
    }
}

// With a second face for each value, one card of a pair must show it, and which one has to depend
// on the draw and not on the position.
void TestRules::sidesFollowTheDrawNotThePlace()
{
    std::mt19937 engine(77);
    const RandomInt random = randomFrom(engine);
    std::array<bool, 10> hasSecondFace{};
    hasSecondFace.fill(true);
    TBoard board;
    int secondFirst = 0;
    constexpr int deals = 500;
    for (int deal = 0; deal < deals; ++deal) {
        DealCards(board, random);
        DrawSides(board, hasSecondFace, random);
        for (int value = 1; value <= pairCount; ++value) {
            const auto [a, b] = cellsOf(board, value);
            // Side is 0 or 1, so a sum of 1 means that the two cards show different faces.
            QCOMPARE(board[a.Row][a.Column].Side + board[b.Row][b.Column].Side, 1);
            secondFirst += board[a.Row][a.Column].Side;
        }
    }
    // The card met first in reading order shows the second face about half the time.
    const double share = double(secondFirst) / (deals * pairCount);
    // 500 deals of 9 pairs give 4500 choices, so the limits allow roughly 2025 to 2475 of them to
    // fall on the first card. A rule that favoured one position would end near 0 or 1. The fixed
    // seed keeps the result the same from run to run.
    QVERIFY2(share > 0.45 && share < 0.55, qPrintable(QString::number(share)));
}

// The rules need no window, so the test runs on a QCoreApplication. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
