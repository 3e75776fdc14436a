#include "boardkeys.h"
#include "computerplayer.h"
#include "playerssettings.h"
#include "scoreboard.h"
#include "togethertexts.h"

#include <QComboBox>

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

QRect blockOf(zelki::TForm1 &window, int player)
{
    return zelki::ScoreBoard::blockOf(window.paintBox()->rect(), player);
}

// A player's block is lit: filled white around its words.
bool isLit(const QImage &image, const QRect &block)
{
    return fixtures::sameColour(image.pixel(block.topLeft() + QPoint(1, 1)), Qt::white)
        && fixtures::sameColour(image.pixel(block.bottomRight() - QPoint(1, 1)), Qt::white);
}

QList<int> litBlocks(zelki::TForm1 &window)
{
    const QImage image = painted(window);
    QList<int> lit;
    for (int player = 0; player < int(window.togetherState().Players.size()); ++player) {
        if (isLit(image, blockOf(window, player)))
            lit << player;
    }
    return lit;
}

// The lower half of a block, where its score is written.
QImage scoreLine(zelki::TForm1 &window, int player)
{
    const QRect block = blockOf(window, player);
    return painted(window).copy(block.adjusted(0, block.height() / 2, 0, 0));
}

bool hasWhite(const QImage &image, const QRect &area)
{
    return !whiteBounds(image, area).isEmpty();
}

const TTogetherState &together(Game &game)
{
    return game->togetherState();
}

std::pair<TBoardPos, TBoardPos> pairOf(Game &game, int value)
{
    return cellsOf(together(game).Board, value);
}

QPoint centreIn(Game &game, TBoardPos cell)
{
    return centreOf(together(game).Board[cell.Row][cell.Column]);
}

void clickCard(Game &game, TBoardPos cell)
{
    click(*game, centreIn(game, cell));
}

// A value whose two cards both still show their backs.
int hiddenPair(Game &game, int after = 0)
{
    for (int value = after + 1; value <= pairCount; ++value) {
        const auto [first, second] = pairOf(game, value);
        const TBoardCell &a = together(game).Board[first.Row][first.Column];
        const TBoardCell &b = together(game).Board[second.Row][second.Column];
        if (!a.Found && !b.Found)
            return value;
    }
    return 0;
}

// The current player, a person, finds the pair of `value` with the mouse.
void findPair(Game &game, int value)
{
    const auto [first, second] = pairOf(game, value);
    clickCard(game, first);
    clickCard(game, second);
    tick(*game, int(ticksPerPause));
}

// The current player, a person, turns two cards of different values.
void miss(Game &game)
{
    const int one = hiddenPair(game);
    const int two = hiddenPair(game, one);
    clickCard(game, pairOf(game, one).first);
    clickCard(game, pairOf(game, two).first);
    tick(*game, int(ticksPerPause));
}

} // namespace

Q_DECLARE_METATYPE(TPlayerKind)
Q_DECLARE_METATYPE(TStrength)

class TestGameTogether : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { clearSettings(); }
    void dialogRemembersThePlayers();
    void computerNamedWhenItTakesASeat();
    void strangeSettingsReadAsDefaults_data();
    void strangeSettingsReadAsDefaults();
    void namesSaidAsTyped();
    void parentAndChildTakeTurns();
    void endOfGame_data();
    void endOfGame();
    void computerPlaysAtAPersonsPace();
    void computerTurnTicksOnlyWhileDue();
    void newGameStopsTheComputer();
};

void TestGameTogether::initTestCase()
{
    isolateUserSets();
    isolateSettings();
}

// The first time: two people, "Joueur 1" and "Joueur 2". What was set is
// offered again the next time the program runs; cancelling starts nothing.
void TestGameTogether::dialogRemembersThePlayers()
{
    {
        Game game;
        showActive(*game);
        game.dialogs.drivers.append([](QDialog &dialog) {
            auto &players = dynamic_cast<zelki::PlayersDialog &>(dialog);
            QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Partie à plusieurs"));
            QCOMPARE(players.countBox()->value(), 2);
            QCOMPARE(players.countBox()->minimum(), 2);
            QCOMPARE(players.countBox()->maximum(), 4);
            QCOMPARE(players.nameEdit(0)->text(), QString("Joueur 1"));
            QCOMPARE(players.nameEdit(1)->text(), QString("Joueur 2"));
            QVERIFY(players.nameEdit(1)->isVisible());
            QVERIFY(!players.nameEdit(2)->isVisible());
            QCOMPARE(players.kindBox(0)->currentText(), QString("Personne"));
            QCOMPARE(players.kindBox(0)->count(), 2);
            QCOMPARE(players.kindBox(0)->itemText(1), QString("Ordinateur"));
            QCOMPARE(players.strengthBox(0)->count(), 3);
            QCOMPARE(players.strengthBox(0)->itemText(0), QString("Facile"));
            QCOMPARE(players.strengthBox(0)->itemText(1), QString("Moyen"));
            QCOMPARE(players.strengthBox(0)->itemText(2), QString("Fort"));

            QTest::keyClick(players.countBox(), Qt::Key_Up);
            QVERIFY(players.nameEdit(2)->isVisible());
            players.nameEdit(0)->selectAll();
            players.nameEdit(0)->insert(QString::fromUtf8("Léa"));
            players.nameEdit(1)->selectAll();
            // One letter past the limit is not taken.
            QTest::keyClicks(players.nameEdit(1), "Maximilien-Alexandre");
            QTest::keyClicks(players.nameEdit(1), "s");
            QCOMPARE(players.nameEdit(1)->text(), QString("Maximilien-Alexandre"));
            players.kindBox(2)->setCurrentIndex(1);
            players.strengthBox(2)->setCurrentIndex(2);
            clickOk(dialog);
        });
        game->togetherAction()->trigger();
        QVERIFY(game->isTogether());
        const std::vector<TPlayer> &players = game->togetherState().Players;
        QCOMPARE(players.size(), std::size_t(3));
        QCOMPARE(players[0].Name, QString::fromUtf8("Léa"));
        QCOMPARE(players[1].Name, QString("Maximilien-Alexandre"));
        QCOMPARE(players[2].Name, QString("Ordinateur"));
        QCOMPARE(players[2].Kind, TPlayerKind::Computer);
        QCOMPARE(players[2].Strength, TStrength::Strong);
        QVERIFY(game->togetherState().GameRunning);
        QCOMPARE(game->togetherState().CurrentPlayer, 0);
    }

    Game nextRun;
    showActive(*nextRun);
    nextRun.dialogs.drivers.append([](QDialog &dialog) {
        auto &players = dynamic_cast<zelki::PlayersDialog &>(dialog);
        QCOMPARE(players.countBox()->value(), 3);
        QCOMPARE(players.nameEdit(0)->text(), QString::fromUtf8("Léa"));
        QCOMPARE(players.nameEdit(2)->text(), QString("Ordinateur"));
        QCOMPARE(players.kindBox(2)->currentText(), QString("Ordinateur"));
        QCOMPARE(players.strengthBox(2)->currentText(), QString("Fort"));
        clickCancel(dialog);
    });
    QTest::keyClick(nextRun.window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(nextRun.dialogs.dialogsRun, QStringList{QString::fromUtf8("Partie à plusieurs")});
    QVERIFY(!nextRun->isTogether());
    QVERIFY(!nextRun->togetherState().GameRunning);
    QVERIFY(!nextRun.state().GameRunning);
}

// A seat the computer takes is named "Ordinateur" unless someone typed a
// name there; its strength is offered only to a computer.
void TestGameTogether::computerNamedWhenItTakesASeat()
{
    Game game;
    showActive(*game);
    game.dialogs.drivers.append([](QDialog &dialog) {
        auto &players = dynamic_cast<zelki::PlayersDialog &>(dialog);
        QVERIFY(!players.strengthBox(1)->isEnabled());
        players.kindBox(1)->setCurrentIndex(1);
        QCOMPARE(players.nameEdit(1)->text(), QString("Ordinateur"));
        QVERIFY(players.strengthBox(1)->isEnabled());
        players.kindBox(1)->setCurrentIndex(0);
        QCOMPARE(players.nameEdit(1)->text(), QString("Joueur 2"));
        QVERIFY(!players.strengthBox(1)->isEnabled());

        players.nameEdit(0)->selectAll();
        QTest::keyClicks(players.nameEdit(0), "Robot");
        players.kindBox(0)->setCurrentIndex(1);
        QCOMPARE(players.nameEdit(0)->text(), QString("Robot"));
        // A second computer is told apart from the first.
        players.kindBox(1)->setCurrentIndex(1);
        QCOMPARE(players.nameEdit(1)->text(), QString("Ordinateur"));
        QTest::keyClick(players.countBox(), Qt::Key_Up);
        players.kindBox(2)->setCurrentIndex(1);
        QCOMPARE(players.nameEdit(2)->text(), QString("Ordinateur 3"));
        // A name cleared reads as the seat's own.
        players.nameEdit(2)->clear();
        QCOMPARE(players.choice().Rows[2].Name, QString("Ordinateur 3"));
        clickCancel(dialog);
    });
    game->togetherAction()->trigger();
}

void TestGameTogether::strangeSettingsReadAsDefaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<TPlayerKind>("firstKind");
    QTest::addColumn<TStrength>("firstStrength");
    QTest::newRow("nothing stored") << QString() << 2 << "Joueur 1" << TPlayerKind::Person << TStrength::Medium;
    QTest::newRow("five players, an unknown kind")
        << "[partieAPlusieurs]\nnombre=5\njoueurs\\size=1\njoueurs\\1\\nom=Zoé\njoueurs\\1\\genre=robot\n"
        << 2 << QString::fromUtf8("Zoé") << TPlayerKind::Person << TStrength::Medium;
    QTest::newRow("a name too long, padded, a number for a count")
        << "[partieAPlusieurs]\nnombre=abc\njoueurs\\size=1\njoueurs\\1\\nom=\"  Anne-Sophie-Charlotte-Marie  \"\n"
           "joueurs\\1\\genre=ordinateur\njoueurs\\1\\force=fort\n"
        << 2 << "Anne-Sophie-Charlott" << TPlayerKind::Computer << TStrength::Strong;
    QTest::newRow("a blank name, an unknown strength")
        << "[partieAPlusieurs]\nnombre=4\njoueurs\\size=1\njoueurs\\1\\nom=\"   \"\njoueurs\\1\\force=terrible\n"
        << 4 << "Joueur 1" << TPlayerKind::Person << TStrength::Medium;
}

// A settings file from another version, or edited by hand, cannot make a
// game of five or a player with no name.
void TestGameTogether::strangeSettingsReadAsDefaults()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, firstName);
    QFETCH(TPlayerKind, firstKind);
    QFETCH(TStrength, firstStrength);

    QTemporaryDir dir;
    const QString path = dir.filePath("players.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    const zelki::PlayersChoice choice = zelki::readPlayers(settings);
    QCOMPARE(choice.Count, count);
    QCOMPARE(choice.Rows[0].Name, firstName);
    QCOMPARE(choice.Rows[0].Kind, firstKind);
    QCOMPARE(choice.Rows[0].Strength, firstStrength);
    QCOMPARE(choice.Rows[3].Name, QString("Joueur 4"));

    // What is written reads back as it was.
    zelki::PlayersChoice written = choice;
    written.Rows[3] = {QString::fromUtf8("Élise"), TPlayerKind::Computer, TStrength::Easy, 0};
    zelki::writePlayers(settings, written);
    QCOMPARE(zelki::readPlayers(settings), written);
}

// A name is text, whatever signs it holds.
void TestGameTogether::namesSaidAsTyped()
{
    TTogetherState state;
    state.Players = {{"100%2", TPlayerKind::Person, TStrength::Medium, 1}, {"A&B %1", TPlayerKind::Person, TStrength::Medium, 0}};
    QCOMPARE(zelki::scoresText(state), QString("100%2 : 1, A&B %1 : 0"));
    state.CurrentPlayer = 1;
    QCOMPARE(zelki::togetherStatus(state), QString::fromUtf8("À A&B %1 de jouer. 100%2 : 1, A&B %1 : 0"));
    state.Winners = {0, 1};
    QCOMPARE(zelki::winnersText(state), QString::fromUtf8("Égalité : 100%2 et A&B %1 gagnent"));
}

// A parent with the mouse and a child with the keys: a pair scores and the
// same player goes on, a miss passes the turn after the pause; the lit block
// and the scores follow on the screen, and "Ensembles" is greyed meanwhile.
void TestGameTogether::parentAndChildTakeTurns()
{
    Game game;
    showActive(*game);
    startTogether(game, {{"Maman"}, {"Lou"}});
    tick(*game);
    QCOMPARE(together(game).Players[0].Name, QString("Maman"));
    QCOMPARE(litBlocks(*game), QList<int>{0});
    QVERIFY(hasWhite(painted(*game), zelki::ScoreBoard::wordsOf(game->paintBox()->rect(), 2)));
    // The chances are the game alone's.
    QCOMPARE(game.state().GameRunning, false);
    openOptions(*game);
    QVERIFY(!game->setsMenu()->menuAction()->isEnabled());

    const QImage noPairs = scoreLine(*game, 0);
    findPair(game, 1);
    QCOMPARE(together(game).Players[0].Score, 1);
    QCOMPARE(together(game).CurrentPlayer, 0);
    QCOMPARE(litBlocks(*game), QList<int>{0});
    QVERIFY(scoreLine(*game, 0) != noPairs);

    miss(game);
    QCOMPARE(together(game).CurrentPlayer, 1);
    QCOMPARE(litBlocks(*game), QList<int>{1});
    // Lou plays with the keys.
    const int value = hiddenPair(game);
    const auto [first, second] = pairOf(game, value);
    turnByKeys(*game, first);
    turnByKeys(*game, second);
    QCOMPARE(together(game).Players[1].Score, 1);
    tick(*game, int(ticksPerPause));
    QCOMPARE(litBlocks(*game), QList<int>{1});
    // The pictures are those of the board as the game alone paints them.
    const QImage image = painted(*game);
    QVERIFY(fixtures::sameColour(shownOn(image, together(game).Board[first.Row][first.Column]),
                                 faceColour(defaultBase, value)));
    const int hidden = hiddenPair(game);
    QVERIFY(fixtures::sameColour(shownOn(image, together(game).Board[pairOf(game, hidden).first.Row]
                                                                   [pairOf(game, hidden).first.Column]),
                                 backColour(defaultBase)));
    QVERIFY(game.dialogs.errors.isEmpty());
}

void TestGameTogether::endOfGame_data()
{
    QTest::addColumn<int>("players");
    // Who finds each pair, in turn order: a miss passes the turn between.
    QTest::addColumn<QList<int>>("finders");
    QTest::addColumn<QList<int>>("winners");
    QTest::newRow("one winner") << 2 << QList<int>{0, 0, 0, 0, 0, 1, 1, 1, 1} << QList<int>{0};
    QTest::newRow("shared by three") << 3 << QList<int>{0, 0, 0, 1, 1, 1, 2, 2, 2} << QList<int>{0, 1, 2};
    QTest::newRow("shared by two of four") << 4 << QList<int>{0, 0, 0, 1, 2, 2, 2, 3, 3} << QList<int>{0, 2};
}

// With the ninth pair the game is over: every face shows, the winners'
// blocks are lit, and "Nouvelle" goes back to the game alone.
void TestGameTogether::endOfGame()
{
    QFETCH(int, players);
    QFETCH(QList<int>, finders);
    QFETCH(QList<int>, winners);

    Game game;
    showActive(*game);
    QList<Seat> seats;
    for (int i = 0; i < players; ++i)
        seats << Seat{QStringLiteral("P%1").arg(i + 1)};
    startTogether(game, seats);
    for (int finder : finders) {
        while (together(game).CurrentPlayer != finder)
            miss(game);
        findPair(game, hiddenPair(game));
    }
    QVERIFY(!together(game).GameRunning);
    QCOMPARE(QList<int>(together(game).Winners.begin(), together(game).Winners.end()), winners);
    QCOMPARE(litBlocks(*game), winners);
    const QImage image = painted(*game);
    for (const auto &row : together(game).Board)
        for (const TBoardCell &cell : row)
            QVERIFY(fixtures::sameColour(shownOn(image, cell), faceColour(defaultBase, cell.CardValue)));
    QVERIFY(hasWhite(image, zelki::ScoreBoard::wordsOf(game->paintBox()->rect(), players)));
    openOptions(*game);
    QVERIFY(game->setsMenu()->menuAction()->isEnabled());

    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));
    QTest::keyClick(game.window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!game->isTogether());
    QVERIFY(game.state().GameRunning);
    tick(*game);
    const QImage alone = painted(*game);
    QVERIFY(hasWhite(alone, chancesArea));
    // Nothing of the scores is left below the chances.
    QVERIFY(!hasWhite(alone, QRect(668, chancesArea.bottom() + 1, 126, 525 - chancesArea.bottom() - 1)));
}

// Against the computer: its turn comes after the pause, its two cards come
// ticksPerComputerCard ticks apart, and nothing on the board is the
// child's to turn meanwhile.
void TestGameTogether::computerPlaysAtAPersonsPace()
{
    Game game;
    showActive(*game);
    startTogether(game, {{"Lou"}, computerSeat("Ordinateur", TStrength::Easy)});
    QCOMPARE(together(game).Players[1].Kind, TPlayerKind::Computer);
    miss(game);
    QCOMPARE(together(game).CurrentPlayer, 1);
    QCOMPARE(litBlocks(*game), QList<int>{1});

    const TTogetherState before = together(game);
    const TBoardPos faceDown = pairOf(game, hiddenPair(game)).first;
    clickCard(game, faceDown);
    walkTo(*game, faceDown);
    press(*game, Qt::Key_Space);
    moveTo(*game, centreIn(game, faceDown));
    QCOMPARE(game->paintBox()->cursor().shape(), Qt::ArrowCursor);
    tick(*game, int(ticksPerComputerCard) - 1);
    QCOMPARE(together(game), before);

    tick(*game);
    QCOMPARE(together(game).TurnedCount, 1);
    tick(*game, int(ticksPerComputerCard) - 1);
    QCOMPARE(together(game).TurnedCount, 1);
    tick(*game);
    QVERIFY(together(game).Pausing);
    QCOMPARE(together(game).TurnedCount, 0);
    // The computer's turn goes on after a pair, else it is Lou's again.
    tick(*game, int(ticksPerPause));
    QVERIFY(together(game).CurrentPlayer == 0 || together(game).Players[1].Score == 1);
    QVERIFY(game.dialogs.errors.isEmpty());
}

// The timer runs for the computer's wait, its cards and their pause, and
// stops once the turn is a person's: at rest the game wakes nothing.
void TestGameTogether::computerTurnTicksOnlyWhileDue()
{
    Game game;
    game->show();
    QVERIFY(QTest::qWaitForWindowExposed(game.window.get()));
    int ticks = 0;
    QList<int> cardTicks;
    int shown = 0;
    connect(game->timer(), &zelki::Ticker::tick, game.window.get(), [&] {
        ++ticks;
        int faces = 0;
        for (const auto &row : together(game).Board)
            for (const TBoardCell &cell : row)
                faces += cell.FaceUp || cell.Found;
        if (faces > shown)
            cardTicks << ticks;
        shown = faces;
    });
    startTogether(game, {computerSeat("Ordinateur", TStrength::Easy), {"Lou"}});
    QVERIFY(game->timer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(together(game).CurrentPlayer == 1 && !game->timer()->isActive(), 30000);
    QVERIFY(cardTicks.size() >= 2);
    // The first card on the 16th tick of the game, each next one 16 ticks
    // after a card, or after a pause.
    QCOMPARE(cardTicks[0], int(ticksPerComputerCard));
    QCOMPARE(cardTicks[1], 2 * int(ticksPerComputerCard));
    const int atRest = ticks;
    QTest::qWait(200);
    QCOMPARE(ticks, atRest);
}

// A new game alone, or a new game together, stops the computer at once.
void TestGameTogether::newGameStopsTheComputer()
{
    Game game;
    showActive(*game);
    startTogether(game, {computerSeat("Ordinateur", TStrength::Strong), {"Lou"}});
    tick(*game, int(ticksPerComputerCard) - 1);
    const TTogetherState waiting = together(game);

    game->newGameAction()->trigger();
    QVERIFY(!game->isTogether());
    const TGameState alone = game.state();
    tick(*game, 3 * int(ticksPerComputerCard));
    QCOMPARE(together(game), waiting);
    QCOMPARE(game.state(), alone);

    startTogether(game, {{"Lou"}, computerSeat("Ordinateur", TStrength::Strong)});
    QVERIFY(game->isTogether());
    QCOMPARE(together(game).CurrentPlayer, 0);
    QCOMPARE(together(game).Players[0].Name, QString("Lou"));
    tick(*game, 3 * int(ticksPerComputerCard));
    QCOMPARE(together(game).TurnedCount, 0);
    QVERIFY(!together(game).Pausing);

    // Quitting during the computer's turn closes the window like any other time.
    miss(game);
    tick(*game, int(ticksPerComputerCard) / 2);
    game->quitAction()->trigger();
    QVERIFY(!game->isVisible());
    QVERIFY(game.dialogs.errors.isEmpty());
}

QTEST_MAIN(TestGameTogether)
#include "tst_gametogether.moc"
