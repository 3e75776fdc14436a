#include "boardkeys.h"

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

// What the board sent to assistive tools: the event, and the card it was
// about (its index) or -1 for the board itself.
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
        winGame(*game);
        return {};
    case Moment::Lost:
        loseGame(*game);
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
    void changesAreSent_data();
    void changesAreSent();
    void endOfGameAnnounced_data();
    void endOfGameAnnounced();
};

void TestGameAccessibility::initTestCase()
{
    // No screen reader runs here: Qt is told that one does, and the events
    // are caught in-process.
    isolateUserSets();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(record);
}

void TestGameAccessibility::init()
{
    sent.clear();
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

void TestGameAccessibility::changesAreSent_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<bool>("statusChanged");
    QTest::newRow("new game: all hidden, chances shown") << Moment::NewGame << 18 << true;
    QTest::newRow("one card turned") << Moment::OneTurned << 1 << false;
    QTest::newRow("a pair found") << Moment::PairFound << 2 << true;
    QTest::newRow("a miss") << Moment::Miss << 2 << true;
}

// Each change is sent once, at the tick that shows it.
void TestGameAccessibility::changesAreSent()
{
    QFETCH(Moment, moment);
    QFETCH(int, renamed);
    QFETCH(bool, statusChanged);

    Game game;
    showActive(*game);
    watchedBoard = game->paintBox();
    tick(*game);
    if (moment != Moment::NewGame) {
        game->newGameAction()->trigger();
        tick(*game);
    }
    sent.clear();
    const QList<TBoardPos> cells = moment == Moment::NewGame ? reach(game, moment) : play(game, moment);
    tick(*game);
    const QList<Sent> names = sentOfType(QAccessible::NameChanged);
    QCOMPARE(names.size(), renamed);
    for (TBoardPos cell : cells)
        QVERIFY(names.contains(Sent{QAccessible::NameChanged, indexOf(cell)}));
    QCOMPARE(sentOfType(QAccessible::DescriptionChanged).size(), statusChanged ? 1 : 0);
    QCOMPARE(sentOfType(QAccessible::Alert).size(), 0);

    sent.clear();
    tick(*game);
    QCOMPARE(sentOfType(QAccessible::NameChanged).size(), 0);
    QCOMPARE(sentOfType(QAccessible::DescriptionChanged).size(), 0);
    if (moment == Moment::Miss) {
        tick(*game, int(ticksPerPause));
        QCOMPARE(sentOfType(QAccessible::NameChanged),
                 (QList<Sent>{{QAccessible::NameChanged, std::min(indexOf(cells[0]), indexOf(cells[1]))},
                              {QAccessible::NameChanged, std::max(indexOf(cells[0]), indexOf(cells[1]))}}));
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
    for (Game *game : {&listened, &unheard}) {
        QAccessible::installUpdateHandler(game == &listened ? record : nullptr);
        (*game)->newGameAction()->trigger();
        tick(**game);
        ending == Ending::Won ? winGame(**game) : loseGame(**game);
    }
    QAccessible::installUpdateHandler(record);

    QCOMPARE(sentOfType(QAccessible::Alert), (QList<Sent>{{QAccessible::Alert, -1}}));
    QCOMPARE(boardOf(*listened)->text(QAccessible::Description), announced);
    // The last tick that sent something is the one that ended the game.
    QCOMPARE(sent.last(), (Sent{QAccessible::Alert, -1}));
    QCOMPARE(painted(*listened), painted(*unheard));
    QVERIFY(listened.dialogs.informations.isEmpty() && listened.dialogs.warnings.isEmpty());
}

QTEST_MAIN(TestGameAccessibility)
#include "tst_gameaccessibility.moc"
