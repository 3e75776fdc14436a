#include "boardkeys.h"
#include "computerplayer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

// What the board sent to assistive tools: the event, and the card it was
// about (its index), -1 for the board itself, or -2 for the news of a move.
struct Sent {
    QAccessible::Event type;
    int card;
    friend bool operator==(const Sent &, const Sent &) = default;
};

QList<Sent> sent;
QWidget *watchedBoard = nullptr;

void record(QAccessibleEvent *event)
{
    QAccessibleInterface *about = event->accessibleInterface();
    QAccessibleInterface *board = watchedBoard ? QAccessible::queryAccessibleInterface(watchedBoard) : nullptr;
    if (!about || !board)
        return;
    if (about == board)
        sent.append({event->type(), -1});
    else if (about->parent() == board)
        sent.append({event->type(), board->indexOfChild(about)});
    else if (about->parent() && about->parent()->parent() == board)
        sent.append({event->type(), -2});
}

QList<Sent> sentOfType(QAccessible::Event type)
{
    QList<Sent> found;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(found), [type](const Sent &s) { return s.type == type; });
    return found;
}

QAccessibleInterface *boardOf(zelki::TForm1 &window)
{
    return QAccessible::queryAccessibleInterface(window.paintBox());
}

QString place(TBoardPos cell)
{
    return QStringLiteral("ligne %1, colonne %2 : ").arg(cell.Row + 1).arg(cell.Column + 1);
}

int indexOf(TBoardPos cell)
{
    return cell.Row * boardColumns + cell.Column;
}

// What the object that has the focus carries: the last thing a screen
// reader that follows the focus was given to say.
QString focusedText(zelki::TForm1 &window)
{
    QAccessibleInterface *focused = boardOf(window)->focusChild();
    while (focused && focused->focusChild())
        focused = focused->focusChild();
    return focused ? focused->text(QAccessible::Name) : QString();
}

void winByKeys(zelki::TForm1 &window)
{
    for (int value = 1; value <= pairCount; ++value) {
        const auto [first, second] = cellsOf(window.gameState(), value);
        turnByKeys(window, first);
        turnByKeys(window, second);
        if (value < pairCount)
            tick(window, int(ticksPerPause));
    }
}

void loseByKeys(zelki::TForm1 &window)
{
    const auto [one, two] = aMiss(window.gameState());
    for (int miss = 0; miss < startChances; ++miss) {
        turnByKeys(window, one);
        turnByKeys(window, two);
        if (miss < startChances - 1)
            tick(window, int(ticksPerPause));
    }
}

enum class Moment { Dealt, NewGame, OneTurned, PairFound, Miss, Won, Lost };
enum class Ending { Won, Lost };

// Plays a started game on to `moment` with the keys; returns the cells
// turned.
QList<TBoardPos> play(Game &game, Moment moment)
{
    const auto [one, otherOne] = cellsOf(game.state(), 1);
    const TBoardPos two = cellsOf(game.state(), 2).first;
    switch (moment) {
    case Moment::Dealt:
    case Moment::NewGame:
        return {};
    case Moment::OneTurned:
        turnByKeys(*game, one);
        return {one};
    case Moment::PairFound:
        turnByKeys(*game, one);
        turnByKeys(*game, otherOne);
        return {one, otherOne};
    case Moment::Miss:
        turnByKeys(*game, one);
        turnByKeys(*game, two);
        return {one, two};
    case Moment::Won:
        winByKeys(*game);
        return {};
    case Moment::Lost:
        loseByKeys(*game);
        return {};
    }
    return {};
}

QList<TBoardPos> reach(Game &game, Moment moment)
{
    if (moment != Moment::Dealt)
        game->newGameAction()->trigger();
    return play(game, moment);
}

} // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Ending)

class TestGameAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eighteenCards();
    void cardNames_data();
    void cardNames();
    void statusLine_data();
    void statusLine();
    void focusFollowsTheFrame();
    void hitTestAsTheMouse();
    void pressTurnsTheCard();
    void changesAreSent_data();
    void changesAreSent();
    void endOfGameAnnounced_data();
    void endOfGameAnnounced();
    void chosenSetAnnounced();
    void togetherAnnounced();
    void computerAnnounced();
    void newsWaitsForTheBoard();
    void greyedSetMenuSaysWhy();
};

void TestGameAccessibility::initTestCase()
{
    // No screen reader runs here: Qt is told that one does, and the events
    // are caught in-process.
    isolateUserSets();
    isolateSettings();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(record);
}

void TestGameAccessibility::init()
{
    sent.clear();
    clearSettings();
}

void TestGameAccessibility::cleanup()
{
    watchedBoard = nullptr;
    QAccessible::installUpdateHandler(record);
}

void TestGameAccessibility::eighteenCards()
{
    Game game;
    showActive(*game);
    QAccessibleInterface *board = boardOf(*game);
    QVERIFY(board);
    QCOMPARE(board->role(), QAccessible::List);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Plateau"));
    QCOMPARE(board->childCount(), 18);
    for (int i = 0; i < 18; ++i) {
        QAccessibleInterface *card = board->child(i);
        QVERIFY(card && card->isValid());
        QCOMPARE(card->role(), QAccessible::ListItem);
        QCOMPARE(card->parent(), board);
        QCOMPARE(board->indexOfChild(card), i);
        QCOMPARE(board->child(i), card);

        const TBoardCell &cell = game.state().Board[i / boardColumns][i % boardColumns];
        const QPoint topLeft = game->paintBox()->mapToGlobal(QPoint(cell.CardRect.Left, cell.CardRect.Top));
        QCOMPARE(card->rect(), QRect(topLeft, QSize(100, 160)));
        const QPoint centre = game->paintBox()->mapToGlobal(centreOf(cell));
        QCOMPARE(board->childAt(centre.x(), centre.y()), card);
    }
    const QPoint gap = game->paintBox()->mapToGlobal(QPoint(115, 100));
    QCOMPARE(board->childAt(gap.x(), gap.y()), nullptr);
}

void TestGameAccessibility::cardNames_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::newRow("dealt, no game yet: every face") << Moment::Dealt;
    QTest::newRow("new game: every card hidden") << Moment::NewGame;
    QTest::newRow("one card turned") << Moment::OneTurned;
    QTest::newRow("a pair found") << Moment::PairFound;
    QTest::newRow("a miss, in its pause") << Moment::Miss;
    QTest::newRow("game won") << Moment::Won;
    QTest::newRow("game lost") << Moment::Lost;
}

void TestGameAccessibility::cardNames()
{
    QFETCH(Moment, moment);

    Game game;
    showActive(*game);
    const QList<TBoardPos> shown = reach(game, moment);
    const bool allFaces = moment == Moment::Dealt || moment == Moment::Won || moment == Moment::Lost;
    QAccessibleInterface *board = boardOf(*game);
    for (int row = 0; row < boardRows; ++row) {
        for (int column = 0; column < boardColumns; ++column) {
            const TBoardPos pos{column, row};
            const int value = cellAt(game.state(), pos).CardValue;
            QString expected = place(pos) + QStringLiteral("face cachée");
            if (allFaces || shown.contains(pos))
                expected = place(pos) + QStringLiteral("carte %1").arg(value);
            if ((moment == Moment::PairFound && shown.contains(pos)) || moment == Moment::Won)
                expected += QStringLiteral(", trouvée");
            QCOMPARE(board->child(indexOf(pos))->text(QAccessible::Name), expected);
        }
    }
    // One exact name, written out.
    if (moment == Moment::NewGame)
        QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("ligne 2, colonne 3 : face cachée"));
}

void TestGameAccessibility::statusLine_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QString>("status");
    QTest::newRow("no game") << Moment::Dealt << QString();
    QTest::newRow("new game") << Moment::NewGame << QStringLiteral("Chances : 7");
    QTest::newRow("a pair found") << Moment::PairFound << QStringLiteral("Chances : 8");
    QTest::newRow("a miss") << Moment::Miss << QStringLiteral("Chances : 6");
    QTest::newRow("won") << Moment::Won << QStringLiteral("Partie gagnée");
    QTest::newRow("lost") << Moment::Lost << QStringLiteral("Partie perdue");
}

void TestGameAccessibility::statusLine()
{
    QFETCH(Moment, moment);
    QFETCH(QString, status);

    Game game;
    showActive(*game);
    reach(game, moment);
    QCOMPARE(boardOf(*game)->text(QAccessible::Description), status);
}

void TestGameAccessibility::focusFollowsTheFrame()
{
    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    QAccessibleInterface *board = boardOf(*game);
    QCOMPARE(board->focusChild(), nullptr);
    for (int i = 0; i < 18; ++i)
        QVERIFY(!board->child(i)->state().focused);
    QVERIFY(board->child(0)->state().focusable);

    press(*game, Qt::Key_Right);
    QCOMPARE(board->focusChild(), board->child(1));
    QVERIFY(board->child(1)->state().focused);
    press(*game, Qt::Key_Down);
    QCOMPARE(board->focusChild(), board->child(7));
    QVERIFY(!board->child(1)->state().focused);
    QVERIFY(board->child(7)->state().focused);
    // Against an edge the frame stays, and so does the focus: nothing to send.
    press(*game, Qt::Key_Down);
    press(*game, Qt::Key_Down);
    QCOMPARE(sentOfType(QAccessible::Focus), (QList<Sent>{{QAccessible::Focus, 1}, {QAccessible::Focus, 7}, {QAccessible::Focus, 13}}));

    game->paintBox()->clearFocus();
    QCOMPARE(board->focusChild(), nullptr);
    QVERIFY(!board->child(13)->state().focused);
}

// A point is on a card for a screen reader exactly where a click there
// would be on it.
void TestGameAccessibility::hitTestAsTheMouse()
{
    Game game;
    showActive(*game);
    QAccessibleInterface *board = boardOf(*game);
    const TRect &r = game.state().Board[1][2].CardRect;
    const auto at = [&](int x, int y) {
        const QPoint global = game->paintBox()->mapToGlobal(QPoint(x, y));
        return board->childAt(global.x(), global.y());
    };
    QCOMPARE(at(r.Left + 4, r.Top + 4), board->child(8));
    QCOMPARE(at(r.Right - 4, r.Bottom - 4), board->child(8));
    QCOMPARE(at(r.Left + 3, r.Top + 4), nullptr);
    QCOMPARE(at(r.Right - 3, r.Bottom - 4), nullptr);
}

// An assistive tool pressing a card turns it as the keys would, through the
// same rules: a second press of the same card, or a press in a pause, turns
// nothing.
void TestGameAccessibility::pressTurnsTheCard()
{
    Game game;
    showActive(*game);
    game->newGameAction()->trigger();
    const auto [one, two] = aMiss(game.state());
    const auto pressCard = [&](TBoardPos cell) {
        QAccessibleActionInterface *action = boardOf(*game)->child(indexOf(cell))->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
    };
    pressCard(one);
    QVERIFY(cellAt(game.state(), one).FaceUp);
    QCOMPARE(game.state().TurnedCount, 1);
    pressCard(one);
    QCOMPARE(game.state().TurnedCount, 1);
    pressCard(two);
    QVERIFY(game.state().Pausing);
    QCOMPARE(game.state().Chances, startChances - 1);
    const TGameState inPause = game.state();
    pressCard(cellsOf(game.state(), 3).first);
    QCOMPARE(game.state(), inPause);
    QVERIFY(game.dialogs.errors.isEmpty());
}

void TestGameAccessibility::changesAreSent_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<bool>("statusChanged");
    QTest::addColumn<QString>("news");
    // A new deal and the end of a game change every card at once: the cards
    // get new objects instead of eighteen changes of name.
    QTest::newRow("new game") << Moment::NewGame << 0 << true << "Nouvelle partie. Chances : 7";
    QTest::newRow("one card turned") << Moment::OneTurned << 1 << false << "carte 1";
    QTest::newRow("a pair found") << Moment::PairFound << 2 << true << "carte 1, trouvée. Chances : 8";
    QTest::newRow("a miss") << Moment::Miss << 2 << true << "carte 2. Chances : 6";
    QTest::newRow("won") << Moment::Won << 0 << true << "carte 9, trouvée. Partie gagnée";
    QTest::newRow("lost") << Moment::Lost << 0 << true << "carte 2. Partie perdue";
}

// Each change is sent once, at the tick that shows it, and the news of the
// move, which a screen reader speaks as it follows the focus, once with it:
// nothing else, nothing again.
void TestGameAccessibility::changesAreSent()
{
    QFETCH(Moment, moment);
    QFETCH(int, renamed);
    QFETCH(bool, statusChanged);
    QFETCH(QString, news);

    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    press(*game, Qt::Key_Right);
    tick(*game);
    if (moment != Moment::NewGame) {
        game->newGameAction()->trigger();
        tick(*game);
    }
    const QList<TBoardPos> cells = moment == Moment::NewGame ? reach(game, moment) : play(game, moment);
    sent.clear();
    tick(*game);
    const QList<Sent> names = sentOfType(QAccessible::NameChanged);
    QCOMPARE(names.size(), renamed);
    for (TBoardPos cell : cells)
        QVERIFY(names.contains(Sent{QAccessible::NameChanged, indexOf(cell)}));
    QCOMPARE(sentOfType(QAccessible::DescriptionChanged).size(), statusChanged ? 1 : 0);
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 1);
    QCOMPARE(sent.size(), renamed + int(statusChanged) + 1);
    QCOMPARE(focusedText(*game), news);

    sent.clear();
    tick(*game);
    QCOMPARE(sent.size(), 0);
    if (moment == Moment::Miss) {
        tick(*game, int(ticksPerPause));
        QList<Sent> turnedBack = sentOfType(QAccessible::NameChanged);
        std::sort(turnedBack.begin(), turnedBack.end(), [](const Sent &a, const Sent &b) { return a.card < b.card; });
        QCOMPARE(turnedBack,
                 (QList<Sent>{{QAccessible::NameChanged, std::min(indexOf(cells[0]), indexOf(cells[1]))},
                              {QAccessible::NameChanged, std::max(indexOf(cells[0]), indexOf(cells[1]))}}));
        QCOMPARE(sent.size(), 2);
    }
}

void TestGameAccessibility::endOfGameAnnounced_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("announced");
    QTest::newRow("won") << Ending::Won << QStringLiteral("Partie gagnée");
    QTest::newRow("lost") << Ending::Lost << QStringLiteral("Partie perdue");
}

// Announced to a screen reader, while the window shows the same pixels as
// with no screen reader at all.
void TestGameAccessibility::endOfGameAnnounced()
{
    QFETCH(Ending, ending);
    QFETCH(QString, announced);

    Game listened;
    Game unheard;
    watchedBoard = listened->paintBox();
    QString heard;
    QList<QImage> seen;
    for (Game *game : {&listened, &unheard}) {
        QAccessible::installUpdateHandler(game == &listened ? record : nullptr);
        showActive(**game);
        (*game)->newGameAction()->trigger();
        tick(**game);
        ending == Ending::Won ? winByKeys(**game) : loseByKeys(**game);
        tick(**game);
        if (game == &listened)
            heard = focusedText(*listened);
        seen.append(painted(**game));
    }
    QAccessible::installUpdateHandler(record);

    QVERIFY2(heard.endsWith(QStringLiteral(". ") + announced), qPrintable(heard));
    QCOMPARE(boardOf(*listened)->text(QAccessible::Description), announced);
    // The last event sent is the news, which tells the result.
    QCOMPARE(sent.last(), (Sent{QAccessible::Focus, -2}));
    QCOMPARE(seen[0], seen[1]);
    QVERIFY(listened.dialogs.informations.isEmpty() && listened.dialogs.warnings.isEmpty());
}

// Qt tells no one of the check mark that moves: the news says which set is
// in use.
void TestGameAccessibility::chosenSetAnnounced()
{
    Game game;
    game.openSetMenu();
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));
    press(*game, Qt::Key_Right);
    setItem(*game, "autre.zdk")->trigger();
    tick(*game);
    QCOMPARE(focusedText(*game), QStringLiteral("Ensemble choisi : Autre"));
}

// Two people at the keys: whose turn it is when it changes, each pair with
// who found it and the scores, who won; each said once, on the tick that
// shows it, by the card the keys are on.
void TestGameAccessibility::togetherAnnounced()
{
    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    press(*game, Qt::Key_Right);
    tick(*game);
    startTogether(game, {{QString::fromUtf8("Léa")}, {"Tom"}});
    const TBoard &board = game->togetherState().Board;
    const auto heardOnce = [&](const QString &news) {
        sent.clear();
        tick(*game);
        QCOMPARE(sentOfType(QAccessible::Focus).size(), 1);
        QCOMPARE(focusedText(*game), news);
        sent.clear();
        tick(*game);
        QCOMPARE(sentOfType(QAccessible::Focus).size(), 0);
    };
    heardOnce(QString::fromUtf8("Nouvelle partie à plusieurs. À Léa de jouer"));
    QCOMPARE(boardOf(*game)->text(QAccessible::Description), QString::fromUtf8("À Léa de jouer. Léa : 0, Tom : 0"));

    turnByKeys(*game, cellsOf(board, 1).first);
    heardOnce("carte 1");
    turnByKeys(*game, cellsOf(board, 1).second);
    heardOnce(QString::fromUtf8("carte 1, trouvée. Paire pour Léa. Léa : 1, Tom : 0"));
    tick(*game, int(ticksPerPause));

    turnByKeys(*game, cellsOf(board, 2).first);
    heardOnce("carte 2");
    turnByKeys(*game, cellsOf(board, 3).first);
    heardOnce(QString::fromUtf8("carte 3. À Tom de jouer"));
    QCOMPARE(boardOf(*game)->text(QAccessible::Description), QString::fromUtf8("À Tom de jouer. Léa : 1, Tom : 0"));
    tick(*game, int(ticksPerPause));

    for (int value = 2; value <= pairCount; ++value) {
        turnByKeys(*game, cellsOf(board, value).first);
        turnByKeys(*game, cellsOf(board, value).second);
        if (value < pairCount)
            tick(*game, int(ticksPerPause));
    }
    heardOnce(QString::fromUtf8("carte 9, trouvée. Paire pour Tom. Tom gagne. Léa : 1, Tom : 8"));
    QCOMPARE(boardOf(*game)->text(QAccessible::Description), QString::fromUtf8("Tom gagne. Léa : 1, Tom : 8"));
    QCOMPARE(boardOf(*game)->child(0)->text(QAccessible::Name),
             QStringLiteral("ligne 1, colonne 1 : carte %1, trouvée").arg(board[0][0].CardValue));
}

// The computer's cards are named with what they show, one news each, and
// nothing else is sent while it waits.
void TestGameAccessibility::computerAnnounced()
{
    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    press(*game, Qt::Key_Right);
    startTogether(game, {{"Lou"}, computerSeat("Ordinateur", TStrength::Easy)});
    tick(*game);
    const TTogetherState &state = game->togetherState();
    const auto [one, two] = std::pair{cellsOf(state.Board, 1).first, cellsOf(state.Board, 2).first};
    turnByKeys(*game, one);
    turnByKeys(*game, two);
    tick(*game);
    QCOMPARE(focusedText(*game), QStringLiteral("carte 2. À Ordinateur de jouer"));
    // The pause counts from the tick that told the miss.
    tick(*game, int(ticksPerPause) - 1);
    QVERIFY(!state.Pausing);

    sent.clear();
    tick(*game, int(ticksPerComputerCard) - 1);
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 0);
    QCOMPARE(sentOfType(QAccessible::NameChanged).size(), 0);
    tick(*game);
    QCOMPARE(state.TurnedCount, 1);
    const TBoardPos first = state.TurnedCells[0];
    const int firstValue = state.Board[first.Row][first.Column].CardValue;
    const QString firstCard = QStringLiteral("carte %1, ligne %2, colonne %3").arg(firstValue).arg(first.Row + 1).arg(first.Column + 1);
    QCOMPARE(focusedText(*game), QStringLiteral("Ordinateur retourne ") + firstCard);
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 1);
    QCOMPARE(sentOfType(QAccessible::NameChanged), (QList<Sent>{{QAccessible::NameChanged, indexOf(first)}}));
    sent.clear();
    tick(*game, int(ticksPerComputerCard));
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 1);
    // Its miss says the first card again, which the second may have cut short.
    const QString second = focusedText(*game);
    QVERIFY2(second.startsWith(QStringLiteral("Ordinateur retourne carte ")), qPrintable(second));
    if (state.CurrentPlayer == 0)
        QVERIFY2(second.endsWith(QStringLiteral(". Pas de paire avec la ") + firstCard + QStringLiteral(". À Lou de jouer")),
                 qPrintable(second));
}

// A dialog takes the focus from the board; what happened meanwhile is said
// once the board has it back, after the card under the frame.
void TestGameAccessibility::newsWaitsForTheBoard()
{
    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    press(*game, Qt::Key_Right);
    tick(*game);
    game.dialogs.reactivateOwner = false;
    startTogether(game, {{"Lou"}, {"Zoé"}});
    QVERIFY(!game->paintBox()->hasFocus());
    sent.clear();
    tick(*game);
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 0);

    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.window.get()));
    // Qt's own focus event for the board, the card's, then the news.
    QTRY_COMPARE(sentOfType(QAccessible::Focus),
                 (QList<Sent>{{QAccessible::Focus, -1}, {QAccessible::Focus, 1}, {QAccessible::Focus, -2}}));
    QCOMPARE(focusedText(*game), QStringLiteral("Nouvelle partie à plusieurs. À Lou de jouer"));
    sent.clear();
    tick(*game);
    QCOMPARE(sentOfType(QAccessible::Focus).size(), 0);
}

// A keyboard player who opens "Options" during a game hears why "Ensembles"
// is greyed.
void TestGameAccessibility::greyedSetMenuSaysWhy()
{
    Game game;
    showActive(*game);
    QAccessibleInterface *options = QAccessible::queryAccessibleInterface(game->optionsMenu());
    openOptions(*game);
    QAccessibleInterface *ensembles = options->child(0);
    QCOMPARE(ensembles->role(), QAccessible::MenuItem);
    QCOMPARE(ensembles->text(QAccessible::Name), QStringLiteral("Ensembles"));
    QCOMPARE(ensembles->text(QAccessible::Description), QString());
    QCOMPARE(ensembles->child(0), QAccessible::queryAccessibleInterface(game->setsMenu()));
    QCOMPARE(options->indexOfChild(ensembles), 0);

    // The keys rest on the greyed item, so that a screen reader reads it.
    game->newGameAction()->trigger();
    QTest::keyClick(game.window.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(game->optionsMenu()->isVisible());
    QCOMPARE(game->optionsMenu()->activeAction(), game->setsMenu()->menuAction());
    QVERIFY(ensembles->state().focused);
    QVERIFY(ensembles->state().disabled);
    QCOMPARE(ensembles->text(QAccessible::Description),
             QStringLiteral("L'ensemble de cartes se change entre deux parties."));
    game->optionsMenu()->hide();
}

QTEST_MAIN(TestGameAccessibility)
#include "tst_gameaccessibility.moc"
