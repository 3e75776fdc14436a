/*
 * Checks the rules of a pairs game for several players on one board: whose turn it is, what a
 * turned card reports, when the pause ends and who wins. seated() builds a table with a fixed
 * deal, play() brings it to a given point from a short script of moves, and the tests then compare
 * single fields or the whole state. Cards are refused while a pause lasts, so it has to be ticked
 * out between two moves. Moves made through turnCard() act as whoever is on turn; the tests of
 * refused input call TurnCard() and the mouse functions directly.
 */
#include "gamehelpers.h"
#include "together.h"

#include <QTest>

#include <random>

using namespace gamehelpers;

namespace {

// One letter a player, in turn order: "P" a person, "C" a computer.
TTogetherState seated(const QString &kinds)
{
    TTogetherState s;
    LayoutBoard(s.Board, 10, 12);
    for (int i = 0; i < kinds.size(); ++i) {
        // A letter other than "C" seats a person, so a typing error in a row shows up as a wrong
        // kind and not as a failure here.
        const TPlayerKind kind = kinds.at(i) == 'C' ? TPlayerKind::Computer : TPlayerKind::Person;
        s.Players.push_back({QStringLiteral("Joueur %1").arg(i + 1), kind, TStrength::Medium, 0});
    }
    // Scripted draws give the same deal each time, "112233/445566/778899", which lets the tests
    // name cells and pairs outright.
    NewGame(s, scripted(readingOrderDraws()));
    return s;
}

TPlayerKind kindOnTurn(const TTogetherState &s)
{
    return s.Players.at(s.CurrentPlayer).Kind;
}

// Passes the kind of the player on turn, so the call is never refused for coming from the wrong
// kind. Tests of that refusal must call TurnCard() themselves.
TTogetherResult turnCard(TTogetherState &s, TBoardPos cell)
{
    return TurnCard(s, cell, kindOnTurn(s));
}

// Skips found cards, cards already face up and cards of the value `besidesValue`. The deals use
// the values 1 to 9, so 0 excludes nothing. A default position comes back when no card is left to
// choose.
TBoardPos firstFaceDown(const TTogetherState &s, int besidesValue)
{
    for (int card = 0; card < cardCount; ++card) {
        const TBoardPos pos = cardAt(card);
        const TBoardCell &cell = s.Board[pos.Row][pos.Column];
        if (!cell.Found && !cell.FaceUp && cell.CardValue != besidesValue)
            return pos;
    }
    return {};
}

// "p3" finds the pair of 3s; "x" misses with the first two cards still
// face down that differ. The pause after each is ticked out, but for the
// last move's when `lastPause` is false.
void play(TTogetherState &s, const QString &moves, bool lastPause = true)
{
    const QStringList list = moves.split(' ', Qt::SkipEmptyParts);
    for (const QString &move : list) {
        TBoardPos first;
        TBoardPos second;
        if (move == QLatin1String("x")) {
            first = firstFaceDown(s, 0);
            // A miss needs two different values still face down: with a single pair left there is
            // no second card to find, so "x" must not come after the eighth pair.
            second = firstFaceDown(s, cellAt(s, first).CardValue);
        } else {
            std::tie(first, second) = cellsOf(s.Board, move.mid(1).toInt());
        }
        turnCard(s, first);
        const TTogetherResult result = turnCard(s, second);
        // QFAIL returns from play() alone. The test is marked as failed, but its caller still runs
        // on to its own checks.
        if (result.Outcome == TTogetherOutcome::Nothing)
            QFAIL(qPrintable(QStringLiteral("the move %1 turned nothing").arg(move)));
        // Compares addresses, not texts: in "x x" both moves read the same, and comparing texts
        // would skip the pause after the first one too.
        if (lastPause || &move != &list.last())
            ticks(s, ticksPerPause);
    }
}

QString scoresOf(const TTogetherState &s)
{
    QStringList scores;
    for (const TPlayer &player : s.Players)
        scores << QString::number(player.Score);
    return scores.join(' ');
}

std::vector<int> numbers(const QString &text)
{
    // Skipping empty parts turns "" into an empty list, which stands for no winners. Otherwise the
    // one empty part would convert to 0 and name the first player.
    std::vector<int> list;
    for (const QString &number : text.split(' ', Qt::SkipEmptyParts))
        list.push_back(number.toInt());
    return list;
}

} // namespace

// addColumn() and QFETCH carry values through Qt's metatype system, so the types used in the data
// tables are declared to it here.
Q_DECLARE_METATYPE(TBoardPos)
Q_DECLARE_METATYPE(TTogetherResult)
Q_DECLARE_METATYPE(std::vector<TBoardPos>)

class TestTogether : public QObject {
    Q_OBJECT

private slots:
    void newGameStartsWithTheFirstPlayer();
    void sameDealAsAlone();
    void playsOut_data();
    void playsOut();
    void resultSaysWhatHappened_data();
    void resultSaysWhatHappened();
    void onlyThePlayerOnTurnTurns();
    void inputIgnoredOutsidePlay_data();
    void inputIgnoredOutsidePlay();
    void mouseTurnsThroughTheSameCall();
    void missTurnsBackAfterTheSinglePause();
    void captions();
};

void TestTogether::newGameStartsWithTheFirstPlayer()
{
    TTogetherState s = seated("PCP");
    // Leaves plenty to clear: the scores come to 7 2 0, all pairs are found and there is a winner.
    // The new game must then equal a table that was never played on.
    play(s, "p1 x p2 p3 x x p4 p5 p6 p7 p8 p9");
    QVERIFY(!s.GameRunning);
    NewGame(s, scripted(reverseOrderDraws()));

    TTogetherState fresh = seated("PCP");
    setValues(fresh.Board, "998877/665544/332211");
    QCOMPARE(s, fresh);
    QCOMPARE(s.Players.at(1).Kind, TPlayerKind::Computer);
    QCOMPARE(scoresOf(s), "0 0 0");
    QVERIFY(s.GameRunning && !s.Pausing);
}

void TestTogether::sameDealAsAlone()
{
    // Two generators with one seed stay in step only if both kinds of game take the same draws.
    // Twenty games in a row would show a difference that a single deal could hide.
    std::mt19937 alone(8112);
    std::mt19937 together(8112);
    TGameState single = laidOut();
    TTogetherState table = seated("PP");
    for (int game = 0; game < 20; ++game) {
        NewGame(single, randomFrom(alone));
        NewGame(table, randomFrom(together));
        QCOMPARE(valuesOf(table.Board), valuesOf(single.Board));
    }
}

void TestTogether::playsOut_data()
{
    QTest::addColumn<QString>("players");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("scores");
    QTest::addColumn<int>("current");
    // Player numbers count from 0, in turn order.
    QTest::addColumn<QString>("winners"); // none while the game runs

    QTest::newRow("a pair keeps the turn") << "PP" << "p1" << "1 0" << 0 << "";
    QTest::newRow("a miss passes the turn") << "PP" << "x" << "0 0" << 1 << "";
    QTest::newRow("pairs, then a miss") << "PP" << "p1 p2 x" << "2 0" << 1 << "";
    QTest::newRow("the second player scores") << "PC" << "x p1 p2" << "0 2" << 1 << "";
    QTest::newRow("the turn goes round four players") << "PPPP" << "x x x x" << "0 0 0 0" << 0 << "";
    QTest::newRow("from the last player to the first") << "PPC" << "x x p1 x" << "0 0 1" << 0 << "";
    QTest::newRow("the best score wins") << "PP" << "p1 p2 p3 p4 p5 x p6 p7 p8 p9" << "5 4" << 1 << "0";
    QTest::newRow("the second player wins") << "CP" << "x p1 p2 p3 p4 p5 x p6 p7 p8 p9" << "4 5" << 0 << "1";
    QTest::newRow("three players share a tie") << "PPP" << "p1 p2 p3 x p4 p5 p6 x p7 p8 p9" << "3 3 3" << 2
                                               << "0 1 2";
    // Player 0 finds three pairs and misses, player 1 finds one and misses, player 2 finds three
    // and misses, and player 3 takes the last two. That gives 3 1 3 2, with players 0 and 2 level
    // at the top.
    QTest::newRow("four players, two share the win")
        << "PCPC" << "p1 p2 p3 x p4 x p5 p6 p7 x p8 p9" << "3 1 3 2" << 3 << "0 2";
    QTest::newRow("a player with no pair") << "PPPP" << "x p1 p2 p3 x p4 p5 x x p6 p7 p8 p9" << "4 3 2 0" << 0
                                           << "0";
}

void TestTogether::playsOut()
{
    QFETCH(QString, players);
    QFETCH(QString, moves);
    QFETCH(QString, scores);
    QFETCH(int, current);
    QFETCH(QString, winners);

    TTogetherState s = seated(players);
    play(s, moves);
    QCOMPARE(scoresOf(s), scores);
    QCOMPARE(s.CurrentPlayer, current);
    QCOMPARE(s.Winners, numbers(winners));
    // The column of winners decides three checks: an empty one means the game still runs and pairs
    // are left, a filled one that it has ended with all pairs found.
    QCOMPARE(s.GameRunning, winners.isEmpty());
    QCOMPARE(AllPairsFound(s.Board), !winners.isEmpty());
}

void TestTogether::resultSaysWhatHappened_data()
{
    QTest::addColumn<QString>("players");
    QTest::addColumn<QString>("before");
    QTest::addColumn<std::vector<TBoardPos>>("cards");
    QTest::addColumn<TTogetherResult>("result"); // of the last card

    // The deal is "112233/445566/778899".
    using O = TTogetherOutcome;
    // Positions are written column first, then row: {3, 1} is the fourth card of "445566", a 5. In
    // the result the card just turned comes before the one turned earlier, followed by the player
    // who turned it, the next player and the winners.
    QTest::newRow("first card") << "PP" << "" << std::vector<TBoardPos>{{3, 1}}
                                << TTogetherResult{O::Turned, {3, 1}, {}, 0, 0, {}};
    QTest::newRow("pair") << "PP" << "" << std::vector<TBoardPos>{{0, 0}, {1, 0}}
                          << TTogetherResult{O::PairFound, {1, 0}, {0, 0}, 0, 0, {}};
    // The miss hands the turn to player 1, who finds the 8s from the right-hand card and so stays
    // on turn.
    QTest::newRow("pair, second half first") << "PP" << "x" << std::vector<TBoardPos>{{3, 2}, {2, 2}}
                                             << TTogetherResult{O::PairFound, {2, 2}, {3, 2}, 1, 1, {}};
    QTest::newRow("miss") << "PP" << "" << std::vector<TBoardPos>{{0, 0}, {2, 0}}
                          << TTogetherResult{O::Missed, {2, 0}, {0, 0}, 0, 1, {}};
    // Three misses bring the turn to player 3. The 9 and the 4 differ, so the next player wraps
    // round to 0.
    QTest::newRow("miss by the last of four") << "PPPP" << "x x x" << std::vector<TBoardPos>{{5, 2}, {0, 1}}
                                              << TTogetherResult{O::Missed, {0, 1}, {5, 2}, 3, 0, {}};
    // After the last pair nobody is next, which the result gives as -1.
    QTest::newRow("ninth pair") << "PP" << "p1 p2 p3 p4 p5 p6 p7 p8" << std::vector<TBoardPos>{{4, 2}, {5, 2}}
                                << TTogetherResult{O::GameOver, {5, 2}, {4, 2}, 0, -1, {0}};
    QTest::newRow("ninth pair, a tie of three")
        << "PPP" << "p1 p2 p3 x p4 p5 p6 x p7 p8" << std::vector<TBoardPos>{{5, 2}, {4, 2}}
        << TTogetherResult{O::GameOver, {4, 2}, {5, 2}, 2, -1, {0, 1, 2}};
    QTest::newRow("ninth pair, the other wins") << "PP" << "x p1 p2 p3 p4 p5 p6 p7 p8"
                                                << std::vector<TBoardPos>{{4, 2}, {5, 2}}
                                                << TTogetherResult{O::GameOver, {5, 2}, {4, 2}, 1, -1, {1}};
}

void TestTogether::resultSaysWhatHappened()
{
    QFETCH(QString, players);
    QFETCH(QString, before);
    QFETCH(std::vector<TBoardPos>, cards);
    QFETCH(TTogetherResult, result);

    TTogetherState s = seated(players);
    play(s, before);
    TTogetherResult last;
    for (TBoardPos card : cards)
        last = turnCard(s, card);
    QCOMPARE(last, result);
    // With -1 as the next player, the current player stays the one who found the last pair.
    QCOMPARE(s.CurrentPlayer, result.NextPlayer == -1 ? result.Player : result.NextPlayer);
    QCOMPARE(s.Winners, result.Winners);
    // A second card, whatever it did, starts the pause, the last pair's too.
    QCOMPARE(s.Pausing, cards.size() == 2);
    QCOMPARE(s.GameRunning, result.Outcome != TTogetherOutcome::GameOver);
}

void TestTogether::onlyThePlayerOnTurnTurns()
{
    TTogetherState s = seated("PC");
    const TTogetherState start = s;
    QCOMPARE(TurnCard(s, {0, 0}, TPlayerKind::Computer), TTogetherResult{});
    QCOMPARE(s, start);
    QVERIFY(awaits(s, TPlayerKind::Person));
    QVERIFY(!awaits(s, TPlayerKind::Computer));

    // The pause is ticked out here, so the refusals below come from the computer's turn and not
    // from a pause.
    play(s, "x");
    const TTogetherState computersTurn = s;
    QVERIFY(awaits(s, TPlayerKind::Computer));
    for (int card = 0; card < cardCount; ++card) {
        const TBoardPos pos = cardAt(card);
        const QPoint p = centreOf(s.Board[pos.Row][pos.Column]);
        QVERIFY(!CanTurnAt(s, p.x(), p.y()));
        PressAt(s, p.x(), p.y(), true);
        QCOMPARE(ReleaseTurn(s), TTogetherResult{});
        QCOMPARE(TurnCard(s, pos, TPlayerKind::Person), TTogetherResult{});
    }
    QCOMPARE(s, computersTurn);
    // The same board takes a card from the computer, which shows that only the kind of the caller
    // was wrong before.
    QCOMPARE(TurnCard(s, {0, 0}, TPlayerKind::Computer).Outcome, TTogetherOutcome::Turned);
}

void TestTogether::inputIgnoredOutsidePlay_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("ticksAfter");

    QTest::newRow("before the first game") << false << "" << 0;
    QTest::newRow("pause after a pair") << true << "p1" << 0;
    QTest::newRow("pause after a miss") << true << "x" << 0;
    QTest::newRow("last pause") << true << "p1 p2 p3 p4 p5 p6 p7 p8 p9" << 0;
    QTest::newRow("game over") << true << "p1 p2 p3 p4 p5 p6 p7 p8 p9" << int(ticksPerPause);
}

void TestTogether::inputIgnoredOutsidePlay()
{
    QFETCH(bool, started);
    QFETCH(QString, moves);
    QFETCH(int, ticksAfter);

    TTogetherState s = seated("PP");
    if (started) {
        play(s, moves, false);
        ticks(s, ticksAfter);
    } else {
        // Builds the table by hand, with cards dealt and players seated but without NewGame():
        // everything is in place except a started game.
        s = TTogetherState{};
        LayoutBoard(s.Board, 10, 12);
        DealCards(s.Board, scripted(readingOrderDraws()));
        s.Players = seated("PP").Players;
    }
    const TTogetherState before = s;
    for (int card = 0; card < cardCount; ++card) {
        const TBoardPos pos = cardAt(card);
        const QPoint p = centreOf(s.Board[pos.Row][pos.Column]);
        QVERIFY(!CanTurnAt(s, p.x(), p.y()));
        PressAt(s, p.x(), p.y(), true);
        QCOMPARE(ReleaseTurn(s), TTogetherResult{});
        QCOMPARE(TurnCard(s, pos, TPlayerKind::Person), TTogetherResult{});
        // Trying both kinds rules out that a call was refused merely for coming from the wrong
        // one.
        QCOMPARE(TurnCard(s, pos, TPlayerKind::Computer), TTogetherResult{});
    }
    QCOMPARE(s, before);
}

void TestTogether::mouseTurnsThroughTheSameCall()
{
    const TTogetherState start = seated("PP");
    for (int card = 0; card < cardCount; ++card) {
        const TBoardPos pos = cardAt(card);
        const TRect &rect = start.Board[pos.Row][pos.Column].CardRect;
        TTogetherState byMouse = start;
        // The first card from a press at its sensitive corner, the second
        // from the centre of the next card.
        QVERIFY(CanTurnAt(byMouse, rect.Left + 4, rect.Top + 4));
        PressAt(byMouse, rect.Left + 4, rect.Top + 4, true);
        const TTogetherResult first = ReleaseTurn(byMouse);
        // The remainder takes the last card on to the first, so `next` is always another card than
        // `pos`.
        const TBoardPos next = cardAt((card + 1) % cardCount);
        const QPoint p = centreOf(byMouse.Board[next.Row][next.Column]);
        PressAt(byMouse, p.x(), p.y(), true);
        const TTogetherResult second = ReleaseTurn(byMouse);

        TTogetherState byCell = start;
        // Replays the same two cells without the mouse. Results and whole state must agree, so a
        // press may leave nothing behind once released.
        QCOMPARE(TurnCard(byCell, pos), first);
        QCOMPARE(TurnCard(byCell, next), second);
        QCOMPARE(byCell, byMouse);
        QCOMPARE(first.Outcome, TTogetherOutcome::Turned);
        // Whether two neighbours match depends on the card, so either outcome will do.
        QVERIFY(second.Outcome == TTogetherOutcome::PairFound || second.Outcome == TTogetherOutcome::Missed);
    }

    // The margin and the gaps are no card, and another button forgets the press.
    TTogetherState s = start;
    PressAt(s, 13, 16, true);
    QCOMPARE(ReleaseTurn(s), TTogetherResult{});
    PressAt(s, 60, 92, true);
    PressAt(s, 60, 92, false);
    QCOMPARE(ReleaseTurn(s), TTogetherResult{});
    QCOMPARE(s, start);
}

void TestTogether::missTurnsBackAfterTheSinglePause()
{
    TTogetherState s = seated("PP");
    turnCard(s, {0, 0});
    turnCard(s, {2, 0});
    // Starts at 1 and so ticks once less than the pause lasts; the PauseTick() after the loop is
    // the one that ends it.
    for (uint32_t tick = 1; tick < ticksPerPause; ++tick)
        QVERIFY(!PauseTick(s));
    QCOMPARE(flagsOf(s.Board), "u-u---/------/------");
    // Both players are persons, so it is the pause that holds the turn back, not the kind.
    QVERIFY(!awaits(s, TPlayerKind::Person));
    QVERIFY(PauseTick(s));
    QCOMPARE(flagsOf(s.Board), "------/------/------");
    QVERIFY(awaits(s, TPlayerKind::Person));
    QCOMPARE(s.CurrentPlayer, 1);
}

void TestTogether::captions()
{
    QCOMPARE(kindCaption(TPlayerKind::Person), "Personne");
    QCOMPARE(kindCaption(TPlayerKind::Computer), "Ordinateur");
    QCOMPARE(strengthCaption(TStrength::Easy), "Facile");
    QCOMPARE(strengthCaption(TStrength::Medium), "Moyen");
    QCOMPARE(strengthCaption(TStrength::Strong), "Fort");
}

// No window is needed: the mouse is played by passing coordinates to the game functions.
QTEST_GUILESS_MAIN(TestTogether)
#include "tst_together.moc"
