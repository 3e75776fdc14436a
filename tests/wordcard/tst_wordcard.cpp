/*
 * Tests the word card in two stages: layoutWordCard(), which turns a text into placed lines or a
 * problem, and renderWordCard(), which paints the text at a given size. Most tests take their rows
 * from a matching _data slot. The layout is checked against the margins and the words of the text,
 * and the drawn pixels are then checked against that layout, so a mistake in either stage shows
 * up. Further tests cover refusals, colours, scaling to other sizes and the word derived from a
 * text.
 */
#include "wordcard.h"

#include "errors.h"

#include <QFontDatabase>
#include <QtTest>

#include <cmath>

// QFETCH and addColumn carry their values through Qt's meta-type system, so both enums have to be
// declared to it before they can be columns.
Q_DECLARE_METATYPE(WordCardProblem)
Q_DECLARE_METATYPE(WordCardStyle)

namespace {

// The area that ink may touch: the card less one margin on each of its four sides.
const QRectF insideMargins(wordCardMargin, wordCardMargin, cardWidth - 2 * wordCardMargin,
                           cardHeight - 2 * wordCardMargin);

QString withoutSpaces(QString text)
{
    // Lets a laid out text be compared with its source wherever the lines were broken. Only spaces
    // and line feeds go, so a lost or added character of another kind still shows.
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return text;
}

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB coding of one channel from 0 to 1, since luminance is a weighted sum of
        // linear light.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. White on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean shows a general drift and the largest value a single misplaced spot, which the mean
// would dilute.
struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    // Both images are read at the coordinates of the first, so they must have the same size, and
    // that size must not be zero because the mean divides by it.
    Difference d;
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int delta : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                total += std::abs(delta);
                d.largest = std::max(d.largest, std::abs(delta));
            }
        }
    }
    d.mean = double(total) / (3.0 * a.width() * a.height());
    return d;
}

// Exactly 40 characters, the longest text accepted; the refused rows add one letter to it to reach
// 41.
const QString fortyCharacters = QStringLiteral("le chat de la voisine dort sur le canapé");

} // namespace

// Qt Test runs each private slot as a test, and runs one that has a _data partner once for each
// row of it. A new test therefore needs its declaration here, and a partner's name must match
// exactly.
class WordCardTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void refused_data();
    void refused();
    void paintsOnlyInsideItsLines_data();
    void paintsOnlyInsideItsLines();
    void styles();
    void printedCardReducesToTheScreenCard_data();
    void printedCardReducesToTheScreenCard();
    void otherShapesKeepTheCardCentred();
    void scriptWithoutASystemFont();
    void wordOfAText_data();
    void wordOfAText();
};

void WordCardTest::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // empty: not checked line by line
    QTest::addColumn<int>("pixelSize");     // 0: not checked
    QTest::addColumn<bool>("broken");

    // The only row that fixes the size: a single letter has room to spare, so it has to reach the
    // maximum.
    QTest::newRow("one letter") << QStringLiteral("A") << QStringList{"A"} << wordCardMaxPixelSize << false;
    QTest::newRow("short word") << QStringLiteral("chat") << QStringList{"chat"} << 0 << false;
    QTest::newRow("accents") << QStringLiteral("Été à l'école")
                             << QStringList{"Été à", "l'école"} << 0 << false;
    QTest::newRow("40 characters") << fortyCharacters << QStringList{} << 0 << false;
    QTest::newRow("three long lines") << QStringLiteral("hippopotame\ncrocodile\nrhinocéros")
                                      << QStringList{"hippopotame", "crocodile", "rhinocéros"} << 0
                                      << false;
    QTest::newRow("three short lines") << QStringLiteral("Un\nDeux\nTrois")
                                       << QStringList{"Un", "Deux", "Trois"} << 0 << false;
    QTest::newRow("long word, cut once")
        << QStringLiteral("anticonstitutionnellement") << QStringList{} << 0 << true;
    QTest::newRow("Greek") << QStringLiteral("καλημέρα") << QStringList{"καλημέρα"} << 0 << false;
    QTest::newRow("Cyrillic") << QStringLiteral("здравствуйте") << QStringList{"здравствуйте"} << 0
                              << false;
    QTest::newRow("Arabic") << QStringLiteral("مرحبا") << QStringList{"مرحبا"} << 0 << false;
    // A line break at the very end makes no second line, unlike a blank line between two words,
    // which is refused.
    QTest::newRow("spaces at the ends") << QStringLiteral("  un \n") << QStringList{"un"} << 0 << false;
    QTest::newRow("40 wide letters")
        << QString(40, QLatin1Char('W')) << QStringList{} << 0 << true;
    // One letter and 39 combining accents make 40 characters but a single tall glyph stack, which
    // still has to stay within the margins.
    QTest::newRow("stacked accents")
        << QStringLiteral("e") + QString(39, QChar(0x0301)) << QStringList{} << 0 << false;
}

void WordCardTest::layout()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(int, pixelSize);
    QFETCH(bool, broken);

    const WordCardLayout layout = layoutWordCard(text);
    // Comes first because a failed QCOMPARE leaves the test, and the checks below mean something
    // only for a text that was accepted.
    QCOMPARE(layout.problem, WordCardProblem::None);
    QVERIFY(layout.pixelSize >= wordCardMinPixelSize);
    QVERIFY(layout.pixelSize <= wordCardMaxPixelSize);
    if (pixelSize != 0)
        QCOMPARE(layout.pixelSize, pixelSize);
    QCOMPARE(layout.brokenInsideWord, broken);
    // A text that can be drawn must also give a word the card can be filed under, line breaks and
    // outer spaces included.
    QVERIFY(isValidCardWord(wordForCardText(text)));

    QStringList shown;
    for (const WordCardLine &line : layout.lines) {
        shown << line.text;
        QVERIFY2(insideMargins.contains(line.inkRect),
                 qPrintable(QStringLiteral("%1 lies at %2,%3 %4x%5").arg(line.text)
                                .arg(line.inkRect.x()).arg(line.inkRect.y())
                                .arg(line.inkRect.width()).arg(line.inkRect.height())));
    }
    // The glyphs are measured as well as the lines, so a line that reports too small an ink
    // rectangle cannot hide an overflow.
    QVERIFY(insideMargins.contains(layout.glyphs.boundingRect()));
    QCOMPARE(withoutSpaces(shown.join(QString())), withoutSpaces(text));
    if (!lines.isEmpty())
        QCOMPARE(shown, lines);
    // Whole words only, unless the layout says it cut one.
    if (!broken) {
        // The comparison without spaces would accept "voi" and "sine" on two lines. Comparing word
        // by word does not: "Été à" and "l'école" must give the same three words as the text
        // itself.
        QStringList words;
        for (const QString &line : shown)
            words << line.split(QLatin1Char(' '));
        QCOMPARE(words, text.simplified().split(QLatin1Char(' ')));
    }
}

void WordCardTest::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WordCardProblem>("problem");

    QTest::newRow("empty") << QString() << WordCardProblem::Empty;
    QTest::newRow("spaces and line breaks") << QStringLiteral("  \n ") << WordCardProblem::Empty;
    QTest::newRow("blank line") << QStringLiteral("un\n \ndeux") << WordCardProblem::EmptyLine;
    QTest::newRow("four lines") << QStringLiteral("a\nb\nc\nd") << WordCardProblem::TooManyLines;
    QTest::newRow("41 characters") << fortyCharacters + QLatin1Char('s') << WordCardProblem::TooLong;
    // The three lines have 21, 11 and 7 characters; the two line breaks bring the total to 41, so
    // breaks count towards the limit.
    QTest::newRow("41 with the line breaks")
        << QStringLiteral("le chat de la voisine\ndort sur le\ncanapés") << WordCardProblem::TooLong;
    QTest::newRow("tab") << QStringLiteral("un\tdeux") << WordCardProblem::ControlCharacter;
    // Only the bare line feed separates lines; a carriage return before it is enough for a
    // refusal.
    QTest::newRow("carriage return") << QStringLiteral("un\r\ndeux") << WordCardProblem::ControlCharacter;
    QTest::newRow("line separator") << QStringLiteral("un\u2028deux") << WordCardProblem::ControlCharacter;
    QTest::newRow("half a surrogate pair") << QStringLiteral("un") + QChar(0xD83D) << WordCardProblem::ControlCharacter;
    QTest::newRow("unassigned character") << QStringLiteral("a\u0378") << WordCardProblem::MissingGlyph;
    // DejaVu's per ten thousand sign, almost two ems wide: three to a line.
    QTest::newRow("too wide at the smallest size")
        << QString(40, QChar(0x2031)) << WordCardProblem::DoesNotFit;
}

void WordCardTest::refused()
{
    QFETCH(QString, text);
    QFETCH(WordCardProblem, problem);

    const WordCardLayout layout = layoutWordCard(text);
    QCOMPARE(layout.problem, problem);
    // A refused layout carries no leftovers, so nothing half laid out can be painted by mistake.
    QVERIFY(layout.lines.empty());
    QVERIFY(layout.glyphs.isEmpty());
    const QString reason = wordCardProblemText(problem);
    QVERIFY(reason.startsWith(QLatin1String("Le texte")));
    try {
        renderWordCard(text, WordCardStyle::EncreSurBlanc);
        // Reached only if renderWordCard() returned. It has to refuse by throwing, with the same
        // message that the layout's problem gives.
        QFAIL("a text that cannot make a card was drawn");
    } catch (const ERangeError &error) {
        QCOMPARE(error.message(), reason);
    }
}

void WordCardTest::paintsOnlyInsideItsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WordCardStyle>("style");
    const QStringList texts{QStringLiteral("A"), QStringLiteral("Été à l'école"), fortyCharacters,
                            QStringLiteral("anticonstitutionnellement"), QStringLiteral("مرحبا")};
    // Every style is crossed with every text: five styles and five texts make 25 rows.
    for (const WordCardStyle style : wordCardStyles) {
        for (const QString &text : texts)
            QTest::addRow("%s, %s", qPrintable(wordCardStyleName(style)), qPrintable(text)) << text << style;
    }
}

void WordCardTest::paintsOnlyInsideItsLines()
{
    QFETCH(QString, text);
    QFETCH(WordCardStyle, style);

    const WordCardLayout layout = layoutWordCard(text);
    const QImage card = renderWordCard(text, style);
    QCOMPARE(card.size(), QSize(cardWidth, cardHeight));
    QCOMPARE(card.format(), QImage::Format_RGB32);

    // Both colours are compared as opaque QRgb values, which is also how pixel() reads an RGB32
    // image. Blended pixels at the edges equal neither of them, so they count as inked but not as
    // solid.
    const QRgb background = wordCardBackground(style).rgb();
    const QRgb ink = wordCardInk(style).rgb();
    int inked = 0;
    int solid = 0;
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            const QRgb pixel = card.pixel(x, y);
            if (pixel == background)
                continue;
            ++inked;
            solid += pixel == ink;
            // The pixel is tested as a square, not a point. Ink that starts at x = 10.6 tints
            // pixel 10, whose corner lies outside the line's rectangle although the square from 10
            // to 11 overlaps it.
            const QRectF covered(x, y, 1, 1);
            bool onALine = false;
            for (const WordCardLine &line : layout.lines)
                onALine = onALine || line.inkRect.intersects(covered);
            QVERIFY2(onALine, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
    // The ink is there, and at full strength where the strokes are wide.
    QVERIFY(inked > 60);
    QVERIFY(solid > 10);
}

void WordCardTest::styles()
{
    QStringList names;
    for (const WordCardStyle style : wordCardStyles) {
        names << wordCardStyleName(style);
        // A ratio of 7 is WCAG's enhanced level for normal text.
        QVERIFY2(contrast(wordCardInk(style), wordCardBackground(style)) >= 7.0,
                 qPrintable(names.last()));
    }
    // The order counts too, so moving a style within wordCardStyles fails here just as renaming
    // one does.
    QCOMPARE(names, (QStringList{"Encre sur blanc", "Bleu sur crème", "Rouge sur blanc",
                                 "Vert sur jaune pâle", "Craie sur ardoise"}));
}

void WordCardTest::printedCardReducesToTheScreenCard_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << QStringLiteral("A");
    QTest::newRow("accents") << QStringLiteral("Été à l'école");
    QTest::newRow("40 characters") << fortyCharacters;
    QTest::newRow("three long lines") << QStringLiteral("hippopotame\ncrocodile\nrhinocéros");
}

void WordCardTest::printedCardReducesToTheScreenCard()
{
    QFETCH(QString, text);
    const QImage screen = renderWordCard(text, WordCardStyle::BleuSurCreme);
    // Six times the card's width and height, so that each screen pixel corresponds to a block of 6
    // x 6 printed ones.
    const QImage print = renderWordCard(text, WordCardStyle::BleuSurCreme, QSize(600, 960));
    QCOMPARE(print.size(), QSize(600, 960));
    const QImage reduced = print.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    const Difference d = difference(screen, reduced);
    // Antialiasing at two scales differs by a few levels along the edges,
    // where a card laid out afresh at 600 x 960 would move whole strokes.
    QVERIFY2(d.mean < 1.5, qPrintable(QString::number(d.mean)));
    // The mean alone could miss a shifted stroke. On a 100 x 160 card, 100 pixels off by 200
    // levels in all three channels give 60000 / 48000 = 1.25, which passes the limit above but not
    // this one.
    QVERIFY2(d.largest < 64, qPrintable(QString::number(d.largest)));
}

void WordCardTest::otherShapesKeepTheCardCentred()
{
    // Wider than a card: the card's height rules, centred across.
    const QImage wide = renderWordCard(QStringLiteral("A"), WordCardStyle::EncreSurBlanc, QSize(400, 160));
    const QImage card = renderWordCard(QStringLiteral("A"), WordCardStyle::EncreSurBlanc);
    // The height allows a scale of 1, so the card is expected pixel for pixel, with its left edge
    // at (400 - 100) / 2 = 150.
    QCOMPARE(wide.copy(150, 0, cardWidth, cardHeight), card);
    const QRgb background = wordCardBackground(WordCardStyle::EncreSurBlanc).rgb();
    for (int y = 0; y < wide.height(); ++y) {
        // Columns 149 and 250 lie directly beside the card, 0 and 399 at the outer edges.
        for (int x : {0, 149, 250, 399})
            QCOMPARE(wide.pixel(x, y), background);
    }
}

void WordCardTest::scriptWithoutASystemFont()
{
    // Qt's fallback draws any script a font of the system covers; a text in
    // one none covers is refused rather than shown as empty boxes.
    const bool covered = !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
    const WordCardLayout layout = layoutWordCard(QStringLiteral("ねこ"));
    QCOMPARE(layout.problem, covered ? WordCardProblem::None : WordCardProblem::MissingGlyph);
}

void WordCardTest::wordOfAText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::newRow("a word") << QStringLiteral("chat") << QStringLiteral("chat");
    QTest::newRow("lines") << QStringLiteral("Un\nDeux\nTrois") << QStringLiteral("Un Deux Trois");
    // Each line is trimmed and the break becomes a single space, so neither double spaces nor a
    // trailing one reach the word.
    QTest::newRow("spaces at the ends of lines") << QStringLiteral(" le chat \n noir\n")
                                                 << QStringLiteral("le chat noir");
}

void WordCardTest::wordOfAText()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QCOMPARE(wordForCardText(text), word);
    // The word's own card is the text's, on one line of words.
    QCOMPARE(layoutWordCard(word).isValid(), layoutWordCard(text).isValid());
}

// Fonts need a GUI application, which QTEST_MAIN creates before it runs the tests. The .moc file
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(WordCardTest)
#include "tst_wordcard.moc"
