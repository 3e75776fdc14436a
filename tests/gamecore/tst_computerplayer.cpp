/*
 * Checks the computer players of the memory game: what they see, what they remember, which card
 * they turn and when. Some tests drive a single TComputerPlayer with written-out frames and
 * scripted draws; others seat computers in a TTogetherState and let playOut run whole games with
 * seeded engines, so that a run can be repeated. In playOut the state goes through NewGame, then
 * seat, then one playCard after another, with the pauses ticked away in between. The callbacks try
 * a choice on copies of the seats and the engine, which leaves the game in progress as it was.
 */
#include "computerplayer.h"
#include "gamehelpers.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <set>

using namespace gamehelpers;

namespace {

// Gives a laid-out board with players but no game: NewGame or playOut must still follow. Names
// count from 1 and seats from 0, so "Ordinateur 1" sits at index 0.
TTogetherState seatedComputers(std::initializer_list<TStrength> strengths)
{
    TTogetherState s;
    LayoutBoard(s.Board, 10, 12);
    int n = 0;
    for (TStrength strength : strengths)
        s.Players.push_back({QStringLiteral("Ordinateur %1").arg(++n), TPlayerKind::Computer, strength, 0});
    return s;
}

// Plays one game to its end between the seated computers; `beforeCard` sees
// the state before each card they turn, `afterCard` what it did. Answers the
// number of turns.
template <typename BeforeCard, typename AfterCard>
int playOut(TTogetherState &s, TComputerSeats &seats, const RandomInt &random, BeforeCard beforeCard,
            AfterCard afterCard)
{
    NewGame(s, random);
    // Seating comes after the deal and is repeated for each game, so one TComputerSeats can serve
    // a whole series.
    seats.seat(s);
    int turns = 0;
    while (s.GameRunning) {
        // No card is asked for during a pause. Its ticks are run at once, and the loop then looks
        // at GameRunning again before going on.
        if (s.Pausing) {
            ticks(s, ticksPerPause);
            continue;
        }
        beforeCard(std::as_const(s));
        const TTogetherResult result = seats.playCard(s, random);
        // An answer of Nothing could repeat for ever and hang the test, so it ends the game with
        // an exception.
        if (result.Outcome == TTogetherOutcome::Nothing)
            throw std::logic_error("a computer turned no card on its turn");
        afterCard(result);
        // Turned is the answer to the first card of a turn; the second card gives another outcome.
        // The comparison therefore adds 1 per completed turn, not per card.
        turns += result.Outcome != TTogetherOutcome::Turned;
    }
    return turns;
}

// For tests that need just the number of turns or the final state.
int playOut(TTogetherState &s, TComputerSeats &seats, const RandomInt &random)
{
    return playOut(s, seats, random, [](const TTogetherState &) {}, [](const TTogetherResult &) {});
}

// Frames separated by spaces, each the cards showing their face in turn
// ("0,5"), "-" for none; values as dealt in reading order, 112233/...
TTableView frame(const QString &cards)
{
    TTableView table;
    if (cards == QLatin1String("-"))
        return table;
    for (const QString &card : cards.split(',')) {
        // A trailing F marks a found card: "1F" gives index 1, value 1 / 2 + 1 = 1, found; "5"
        // gives value 5 / 2 + 1 = 3, not found. Cards that are not named keep the table's default
        // entry.
        const bool found = card.endsWith('F');
        const int index = QString(card).remove('F').toInt();
        table.at(index) = {uint8_t(index / 2 + 1), found};
    }
    return table;
}

// Goes through the cards by index, so the text is in board order whatever the order in which they
// were seen. The expected strings in memory_data rely on this.
QString rememberedCards(const TComputerPlayer &computer)
{
    QStringList cards;
    for (int card = 0; card < cardCount; ++card)
        if (computer.remembered(cardAt(card)) != 0)
            cards << QString::number(card);
    return cards.join(' ');
}

int valueAt(const TTogetherState &s, TBoardPos pos)
{
    return s.Board[pos.Row][pos.Column].CardValue;
}

} // namespace

// Lets TStrength be the type of a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TStrength)

class TestComputerPlayer : public QObject {
    Q_OBJECT

private slots:
    void tableShowsOnlyFaces();
    void choicesDependOnTheTableAlone();
    // QtTest runs a slot with the suffix _data first, then the test of the same name once for each
    // row.
    void memory_data();
    void memory();
    void firstCardIsOneItDoesNotKnow();
    void strongNeverMissesAPairItHasSeen();
    void strongerPlaysFewerTurns();
    void waitsForItsTurn();
};

// Positions are written column first: {4, 1} is index 1 * 6 + 4 = 10, whose value in reading order
// is 10 / 2 + 1 = 6. Cards 0 and 1 share the value 1, so they show as found while card 10 is
// merely face up.
void TestComputerPlayer::tableShowsOnlyFaces()
{
    TTogetherState s = seatedComputers({TStrength::Easy, TStrength::Strong});
    NewGame(s, scripted(readingOrderDraws()));
    TurnCard(s, {0, 0}, TPlayerKind::Computer);
    TurnCard(s, {1, 0}, TPlayerKind::Computer);
    ticks(s, ticksPerPause);
    TurnCard(s, {4, 1}, TPlayerKind::Computer);

    TTableView expected;
    expected[0] = {1, true};
    expected[1] = {1, true};
    expected[10] = {6, false};
    QCOMPARE(tableView(s), expected);

    // Once no game runs every face shows, as the window paints it.
    s.GameRunning = false;
    for (const TCardSight &card : tableView(s))
        QVERIFY(card.Value != 0);
}

// The hidden values are dealt anew before each card the computers turn:
// with the same draws they choose the same cards, whatever lies face down.
void TestComputerPlayer::choicesDependOnTheTableAlone()
{
    for (TStrength strength : {TStrength::Easy, TStrength::Medium, TStrength::Strong}) {
        std::mt19937 engine(31 + int(strength));
        const RandomInt random = randomFrom(engine);
        // The shuffler has an engine of its own, so dealing the hidden values anew takes no draws
        // away from the game.
        std::mt19937 shuffler(7);
        TTogetherState s = seatedComputers({strength, TStrength::Medium});
        TComputerSeats seats;
        for (int game = 0; game < 40; ++game) {
            const auto beforeCard = [&](const TTogetherState &now) {
                TTogetherState other = now;
                std::vector<uint8_t> values;
                // Only cards that are neither face up nor found are collected, and the same cells
                // are filled again below. The count thus matches, and all that a player can see
                // stays equal in both states.
                for (int r = 0; r < boardRows; ++r)
                    for (int c = 0; c < boardColumns; ++c)
                        if (!now.Board[r][c].FaceUp && !now.Board[r][c].Found)
                            values.push_back(now.Board[r][c].CardValue);
                std::shuffle(values.begin(), values.end(), shuffler);
                auto value = values.begin();
                for (auto &row : other.Board)
                    for (TBoardCell &cell : row)
                        if (!cell.FaceUp && !cell.Found)
                            cell.CardValue = *value++;
                // Choosing may change a player's memory and use up draws. Both trials start from
                // copies with equal contents, and the real seats and engine are left for the
                // playCard that follows.
                TComputerSeats seatsHere = seats;
                TComputerSeats seatsThere = seats;
                std::mt19937 here = engine;
                std::mt19937 there = engine;
                const TBoardPos chosen = seatsHere.nextCard(now, randomFrom(here));
                QCOMPARE(seatsThere.nextCard(other, randomFrom(there)), chosen);
                // Two equal answers that name no card would pass the comparison above, so the
                // position is checked as well.
                QVERIFY(isOnBoard(chosen));
            };
            playOut(s, seats, random, beforeCard, [](const TTogetherResult &) {});
            // A failed QCOMPARE in the callback returns from the callback alone; without this
            // check the games would go on.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestComputerPlayer::memory_data()
{
    QTest::addColumn<TStrength>("strength");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<std::vector<int>>("draws"); // of 100, one per card noticed
    QTest::addColumn<QString>("remembered");

    // The nine frames show all 18 cards and never the two halves of a pair together. With no
    // scripted draws, a single request for one would throw.
    QTest::newRow("Fort remembers every card it sees, drawing nothing")
        << TStrength::Strong << "0,2 - 4,7 - 9,11 - 12,14 - 16,1 - 3,5 - 6,8 - 10,13 - 15,17" << std::vector<int>{}
        << "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17";
    // A card is noticed when its draw is below the limit: 39 is below 40, so card 0 stays; 40 is
    // not, so card 2 is lost; 0 keeps card 4.
    QTest::newRow("Facile notices 40 in 100") << TStrength::Easy << "0,2 - 4" << std::vector<int>{39, 40, 0}
                                              << "0 4";
    QTest::newRow("Moyen notices 65 in 100") << TStrength::Medium << "0,2 - 4" << std::vector<int>{64, 65, 99}
                                             << "0";
    // Six cards are noticed for four places, so the two oldest, 0 and 2, drop out.
    QTest::newRow("Facile holds four cards") << TStrength::Easy << "0,2 - 4,6 - 8,10" << std::vector<int>(6, 0)
                                             << "4 6 8 10";
    QTest::newRow("Moyen holds six cards") << TStrength::Medium << "0,2 - 4,6 - 8,10 - 12,14"
                                           << std::vector<int>(8, 0) << "4 6 8 10 12 14";
    // Card 0 shows again after 2, 4 and 6 and becomes the newest, so when 8 needs a place it is 2
    // that goes.
    QTest::newRow("a card seen again is the newest") << TStrength::Easy << "0,2 - 4,6 - 0,8"
                                                     << std::vector<int>(6, 0) << "0 4 6 8";
    QTest::newRow("a card missed may be noticed when it shows again") << TStrength::Easy << "0 - 0 - 0"
                                                           << std::vector<int>{90, 90, 10} << "0";
    // Card 0 is in all four frames but uses one draw, the 90 that misses it; the 0 belongs to card
    // 2. Card 0 would have to be hidden in between to get another chance.
    QTest::newRow("a card that stays shown is noticed once") << TStrength::Easy << "0 0 0,2 0,2"
                                                             << std::vector<int>{90, 0} << "2";
    // Cards 0 and 2 are remembered at first. Once 0 and 1 are found, 0 is dropped and 1 is not
    // taken in, which leaves 2 and the new card 4.
    QTest::newRow("a found pair leaves the memory") << TStrength::Strong << "0,2 - 0F,1F,4" << std::vector<int>{}
                                                    << "2 4";
    QTest::newRow("a found card is not noticed") << TStrength::Easy << "0F,1F,5" << std::vector<int>{0} << "5";
}

void TestComputerPlayer::memory()
{
    QFETCH(TStrength, strength);
    QFETCH(QString, frames);
    QFETCH(std::vector<int>, draws);
    QFETCH(QString, remembered);

    auto asked = std::make_shared<std::vector<int>>();
    const RandomInt random = scripted(draws, asked);
    TComputerPlayer computer(strength);
    for (const QString &cards : frames.split(' '))
        computer.look(frame(cards), random);
    QCOMPARE(rememberedCards(computer), remembered);
    // The script throws when too many draws are asked for; comparing the sizes also catches too
    // few.
    QCOMPARE(asked->size(), draws.size());
    QVERIFY(std::all_of(asked->begin(), asked->end(), [](int n) { return n == 100; }));

    computer.forget();
    QCOMPARE(computer.rememberedCount(), 0);
}

// Having seen 1 and 2 missed, it turns neither as its first card, whatever
// it draws: it learns nothing from a card it knows.
void TestComputerPlayer::firstCardIsOneItDoesNotKnow()
{
    TComputerPlayer computer(TStrength::Strong);
    computer.look(frame("0,2"), scripted({}));
    // An empty frame turns the cards face down again, so the choices below start a new turn.
    computer.look(frame("-"), scripted({}));
    std::set<int> chosen;
    for (int draw = 0; draw < cardCount - 2; ++draw)
        chosen.insert(cardIndex(computer.chooseCard(frame("-"), scripted({draw}))));
    // Cards 0 and 2 are known, which leaves 16. The draws 0 to 15 must each lead to a different
    // card, so every unknown card can be chosen.
    QCOMPARE(int(chosen.size()), cardCount - 2);
    QVERIFY(!chosen.contains(0) && !chosen.contains(2));

    // With the first card turned its other half is the second.
    QCOMPARE(computer.chooseCard(frame("1"), scripted({})), cardAt(0));
    // With both halves of a pair seen, it turns one of them first.
    computer.look(frame("3"), scripted({}));
    // Cards 2 and 3 share the value 2, and both have been looked at by now.
    QCOMPARE(computer.chooseCard(frame("-"), scripted({1})), cardAt(2));
}

void TestComputerPlayer::strongNeverMissesAPairItHasSeen()
{
    std::mt19937 engine(2024);
    const RandomInt random = randomFrom(engine);
    for (TStrength other : {TStrength::Strong, TStrength::Easy}) {
        TTogetherState s = seatedComputers({TStrength::Strong, other});
        TComputerSeats seats;
        int pairsFromMemory = 0;
        for (int game = 0; game < 200; ++game) {
            // Holds the cards turned by either player in this game. It is made anew for each game
            // because the deal changes.
            std::set<int> seen;
            bool pairExpected = false;
            const auto beforeCard = [&](const TTogetherState &now) {
                if (now.CurrentPlayer != 0)
                    return;
                if (now.TurnedCount == 0) {
                    pairExpected = false;
                    // Before the first card of a turn, looks for a pair not yet found of which
                    // both halves have been seen. The answer is kept for the second card.
                    for (int value = 1; value <= pairCount; ++value) {
                        const auto [a, b] = cellsOf(now.Board, value);
                        pairExpected = pairExpected
                            || (!now.Board[a.Row][a.Column].Found && seen.contains(cardIndex(a))
                                && seen.contains(cardIndex(b)));
                    }
                    return;
                }
                const TBoardPos first = now.TurnedCells[0];
                const auto [a, b] = cellsOf(now.Board, valueAt(now, first));
                const TBoardPos partner = a == first ? b : a;
                // If such a pair was known, the first card must have come from one, so its partner
                // is due next. The partner is also due when the first card was new but its other
                // half had been seen.
                if (pairExpected || seen.contains(cardIndex(partner))) {
                    TComputerSeats trial = seats;
                    std::mt19937 copy = engine;
                    QCOMPARE(trial.nextCard(now, randomFrom(copy)), partner);
                    ++pairsFromMemory;
                }
            };
            const auto afterCard = [&](const TTogetherResult &result) { seen.insert(cardIndex(result.Cell)); };
            playOut(s, seats, random, beforeCard, afterCard);
            if (QTest::currentTestFailed())
                return;
        }
        // Makes sure that the comparison really ran: more than one pair per game on average over
        // 200 games.
        QVERIFY(pairsFromMemory > 200);
    }
}

void TestComputerPlayer::strongerPlaysFewerTurns()
{
    double average[3] = {};
    for (TStrength strength : {TStrength::Easy, TStrength::Medium, TStrength::Strong}) {
        std::mt19937 engine(99);
        const RandomInt random = randomFrom(engine);
        TTogetherState s = seatedComputers({strength, strength});
        TComputerSeats seats;
        constexpr int games = 300;
        int turns = 0;
        for (int game = 0; game < games; ++game)
            turns += playOut(s, seats, random);
        // The array is indexed by the enumerator's value, so Easy, Medium and Strong must be 0, 1
        // and 2.
        average[int(strength)] = double(turns) / games;
    }
    const QString figures = QStringLiteral("turns per game: Facile %1, Moyen %2, Fort %3")
                                .arg(average[0])
                                .arg(average[1])
                                .arg(average[2]);
    // Each step up in strength must save more than two turns per game on average, a margin that
    // small differences do not reach.
    QVERIFY2(average[0] > average[1] + 2 && average[1] > average[2] + 2, qPrintable(figures));

    // Against Facile, Fort wins most games.
    std::mt19937 engine(5);
    const RandomInt random = randomFrom(engine);
    TTogetherState s = seatedComputers({TStrength::Easy, TStrength::Strong});
    TComputerSeats seats;
    int strongWins = 0;
    for (int game = 0; game < 300; ++game) {
        playOut(s, seats, random);
        // Adds 1 only when seat 1 is the sole winner.
        strongWins += s.Winners == std::vector<int>{1};
    }
    QVERIFY2(strongWins > 200, qPrintable(QString::number(strongWins)));
}

void TestComputerPlayer::waitsForItsTurn()
{
    TTogetherState s = seatedComputers({TStrength::Strong});
    // The person is put in front, which moves the computer to seat 1 and gives the person the
    // first turn.
    s.Players.insert(s.Players.begin(), {QStringLiteral("Anne"), TPlayerKind::Person, TStrength::Medium, 0});
    NewGame(s, scripted(readingOrderDraws()));
    TComputerSeats seats;
    seats.seat(s);
    QVERIFY(seats.computer(0) == nullptr);
    QCOMPARE(seats.computer(1)->strength(), TStrength::Strong);

    const TTogetherState personsTurn = s;
    // Out of turn, both calls answer with default values, and the state must come out unchanged.
    QCOMPARE(seats.nextCard(s, scripted({})), TBoardPos{});
    QCOMPARE(seats.playCard(s, scripted({})), TTogetherResult{});
    QCOMPARE(s, personsTurn);

    // The person misses; the computer saw both cards, and waits out the pause.
    TurnCard(s, {0, 0});
    // The person's cards are turned without playCard, so the seats have to be shown the table
    // after each one.
    seats.look(s, scripted({}));
    TurnCard(s, {2, 0});
    seats.look(s, scripted({}));
    QCOMPARE(seats.computer(1)->rememberedCount(), 2);
    QCOMPARE(seats.playCard(s, scripted({})), TTogetherResult{});
    ticks(s, ticksPerPause);
    // Cards 0 and 2 are known, so the draw 0 picks the first unknown card, 1. Its value is 1 like
    // that of card 0, which then completes the pair without a draw.
    const TTogetherResult first = seats.playCard(s, scripted({0}));
    QCOMPARE(first.Outcome, TTogetherOutcome::Turned);
    QCOMPARE(first.Cell, cardAt(1));
    QCOMPARE(seats.playCard(s, scripted({})),
             (TTogetherResult{TTogetherOutcome::PairFound, cardAt(0), cardAt(1), 1, 1, {}}));
}

QTEST_GUILESS_MAIN(TestComputerPlayer)
#include "tst_computerplayer.moc"
