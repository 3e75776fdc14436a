#include "boardkeys.h"
#include "cardsetlayout.h"

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace gamewindowtest;
using namespace boardkeys;

namespace {

// Second faces are seedColour(secondBase + value).
constexpr int secondBase = 40;

// Values 1 to 7 have a second face and a word on each side; 8 a word on its
// only face; 9 neither.
const QStringList firstWords{{}, "chat", "chien", "pomme", "lune", "train", "livre", "fleur", "soleil", {}};
const QStringList secondWords{{}, "cat", "dog", "apple", "moon", "train", "book", "flower", {}, {}};
constexpr int lastWithSecondFace = 7;

TCardSetExtras teachingExtras()
{
    TCardSetExtras extras;
    for (int value = 1; value <= 9; ++value) {
        extras.Words[value] = firstWords[value];
        if (value <= lastWithSecondFace) {
            extras.SecondFaces[value].assignPixels(fixtures::cardPicture(secondBase + value));
            extras.SecondWords[value] = secondWords[value];
        }
    }
    return extras;
}

// A window over a folder whose "Default.zdk" is a set with second faces and
// words, its first pictures those of the classic fixtures.
struct TeachingGame : Game {
    TeachingGame(const QByteArray &(*damage)(QByteArray &) = nullptr)
    {
        window.reset();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Default.zdk"));
        SaveCardsSet(path, fixtures::distinctCardImages(defaultBase), QStringLiteral("Mots (defaut)"),
                     teachingExtras());
        if (damage) {
            QByteArray bytes = fixtures::fileBytes(path);
            damage(bytes);
            QVERIFY(fixtures::writeFile(path, bytes));
        }
        window = std::make_unique<zelki::TForm1>(dialogs, 1u, dir.path() + QLatin1Char('/'));
    }
};

// The footer's checksum no longer matches: the extension is not read at all.
const QByteArray &breakFooter(QByteArray &bytes)
{
    const qsizetype footer = bytes.size() - CARDS_SET_TRAILER_SIZE - CARDS_SET_FOOTER_SIZE;
    bytes[footer + 16] = char(bytes[footer + 16] ^ 0x5a);
    return bytes;
}

QString focusedText(zelki::TForm1 &window)
{
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(window.paintBox())->focusChild();
    while (focused && focused->focusChild())
        focused = focused->focusChild();
    return focused ? focused->text(QAccessible::Name) : QString();
}

QString cardNameOf(zelki::TForm1 &window, TBoardPos cell)
{
    return QAccessible::queryAccessibleInterface(window.paintBox())
        ->child(cell.Row * boardColumns + cell.Column)
        ->text(QAccessible::Name);
}

QColor expectedFace(const TBoardCell &cell)
{
    return cell.Side == 1 ? fixtures::seedColour(secondBase + cell.CardValue) : faceColour(defaultBase, cell.CardValue);
}

} // namespace

class TestGameWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { clearSettings(); }
    void dealUnchangedSidesDrawn();
    void sidesAreNotByPosition();
    void paintsEachCardsOwnFace();
    void spokenByTheirWords();
    void showWordsRemembered();
    void damagedExtensionPlaysClassic();
};

void TestGameWords::initTestCase()
{
    isolateUserSets();
    isolateSettings();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// The deal at start-up is the classic set's, draw for draw; the sides are
// drawn after it, one card of each value with a second face showing it.
void TestGameWords::dealUnchangedSidesDrawn()
{
    Game classic;
    TeachingGame teaching;
    QVERIFY(teaching->started());
    QCOMPARE(valuesOf(teaching.state().Board), valuesOf(classic.state().Board));
    QCOMPARE(sidesOf(classic.state().Board).count(QLatin1Char('2')), 0);

    for (int round = 0; round < 3; ++round) {
        for (int value = 1; value <= pairCount; ++value) {
            const auto [one, two] = cellsOf(teaching.state(), value);
            const int seconds = cellAt(teaching.state(), one).Side + cellAt(teaching.state(), two).Side;
            QCOMPARE(seconds, value <= lastWithSecondFace ? 1 : 0);
        }
        teaching->newGameAction()->trigger();
    }
}

// Which of a value's two cards shows the second face is drawn, so the one met
// first in reading order is sometimes the second face, sometimes not.
void TestGameWords::sidesAreNotByPosition()
{
    TeachingGame teaching;
    QSet<int> firstCardSides;
    for (int round = 0; round < 12; ++round) {
        teaching->newGameAction()->trigger();
        for (int value = 1; value <= lastWithSecondFace; ++value)
            firstCardSides.insert(cellAt(teaching.state(), cellsOf(teaching.state(), value).first).Side);
    }
    QCOMPARE(firstCardSides, (QSet<int>{0, 1}));
}

void TestGameWords::paintsEachCardsOwnFace()
{
    TeachingGame teaching;
    showActive(*teaching);
    const QImage shown = teaching->paintBox()->grab().toImage();
    for (const auto &row : teaching.state().Board) {
        for (const TBoardCell &cell : row)
            QVERIFY(fixtures::sameColour(shown.pixel(centreOf(cell)), expectedFace(cell)));
    }
}

// A card with a word is said by its word, a found pair by both of its words
// when they differ, a card without one by its number.
void TestGameWords::spokenByTheirWords()
{
    TeachingGame teaching;
    showActive(*teaching);
    teaching->newGameAction()->trigger();
    const TGameState &state = teaching.state();

    const auto [one, other] = cellsOf(state, 1);
    const auto wordOf = [&](TBoardPos cell) {
        return cellAt(state, cell).Side == 1 ? secondWords[1] : firstWords[1];
    };
    turnByKeys(*teaching, one);
    tick(*teaching);
    QCOMPARE(focusedText(*teaching), wordOf(one));
    QCOMPARE(cardNameOf(*teaching, one),
             QStringLiteral("ligne %1, colonne %2 : %3").arg(one.Row + 1).arg(one.Column + 1).arg(wordOf(one)));
    turnByKeys(*teaching, other);
    tick(*teaching);
    QCOMPARE(focusedText(*teaching),
             QStringLiteral("%1, %2, trouvée. Chances : 8").arg(wordOf(other), wordOf(one)));
    tick(*teaching, int(ticksPerPause));

    // "soleil" has one face; 9 has no word.
    const TBoardPos sun = cellsOf(state, 8).first;
    const TBoardPos nine = cellsOf(state, 9).first;
    turnByKeys(*teaching, sun);
    tick(*teaching);
    QCOMPARE(focusedText(*teaching), QStringLiteral("soleil"));
    turnByKeys(*teaching, nine);
    tick(*teaching);
    QCOMPARE(focusedText(*teaching), QStringLiteral("carte 9. Chances : 7"));
    tick(*teaching, int(ticksPerPause));

    const auto [sunOne, sunTwo] = cellsOf(state, 8);
    turnByKeys(*teaching, sunOne);
    turnByKeys(*teaching, sunTwo);
    tick(*teaching);
    QCOMPARE(focusedText(*teaching), QStringLiteral("soleil, trouvée. Chances : 8"));
}

// Off at first; once asked for, a turned card shows its word on a light band
// at its foot, and the next run remembers the choice.
void TestGameWords::showWordsRemembered()
{
    const auto footOf = [](const TBoardCell &cell) {
        return QPoint((cell.CardRect.Left + cell.CardRect.Right) / 2, cell.CardRect.Bottom - 6);
    };
    {
        TeachingGame teaching;
        showActive(*teaching);
        QAction *words = teaching->showWordsAction();
        QVERIFY(words && words->isCheckable());
        QVERIFY(!words->isChecked());
        const TBoardCell &cell = cellAt(teaching.state(), cellsOf(teaching.state(), 1).first);
        QVERIFY(fixtures::sameColour(teaching->paintBox()->grab().toImage().pixel(footOf(cell)), expectedFace(cell)));

        words->trigger();
        tick(*teaching);
        const QImage shown = onScreen(*teaching);
        const QColor band = shown.pixelColor(footOf(cell));
        QVERIFY2(band.lightness() > 200, qPrintable(band.name()));
        // The word is written in dark letters across the band.
        int dark = 0;
        for (int x = cell.CardRect.Left; x < cell.CardRect.Right; ++x) {
            for (int y = cell.CardRect.Bottom - 30; y < cell.CardRect.Bottom; ++y)
                dark += shown.pixelColor(x, y).lightness() < 80 ? 1 : 0;
        }
        QVERIFY(dark > 20);

        // A card that shows its back gets no word.
        teaching->newGameAction()->trigger();
        tick(*teaching);
        QVERIFY(fixtures::sameColour(onScreen(*teaching).pixel(footOf(cell)), backColour(defaultBase)));
    }
    TeachingGame again;
    QVERIFY(again->showWordsAction()->isChecked());
}

// A damaged extension costs the extension only: the set plays as a classic set.
void TestGameWords::damagedExtensionPlaysClassic()
{
    Game classic;
    TeachingGame damaged(breakFooter);
    QVERIFY(damaged->started());
    QVERIFY(damaged.dialogs.warnings.isEmpty());
    QVERIFY(damaged->cardExtras().isEmpty());
    QCOMPARE(damaged.state().Board, classic.state().Board);

    showActive(*damaged);
    damaged->newGameAction()->trigger();
    const TBoardPos one = cellsOf(damaged.state(), 1).first;
    turnByKeys(*damaged, one);
    tick(*damaged);
    QCOMPARE(focusedText(*damaged), QStringLiteral("carte 1"));
}

QTEST_MAIN(TestGameWords)
#include "tst_gamewords.moc"
