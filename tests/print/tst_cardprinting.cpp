/*
 * Prints decks of cards to PDF, reads the bytes back with pdf::read and compares what was drawn
 * with what layOutCards prescribes. Decks come from deckOf, fed with the fixtures' pictures and,
 * where needed, second faces or sharper versions. Some tests measure positions on the page, after
 * conversion from PDF coordinates to millimetres from the top; others count the embedded images
 * and their pixel sizes, which shows what was shared, enlarged or kept. The last two write to disk
 * through exportCardsPdf, once successfully and once into a folder that does not exist.
 */
#include "cardprinting.h"
#include "craftedpictures.h"
#include "errors.h"
#include "fixtures.h"
#include "pdfpages.h"
#include "sharppicture.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Two cards for each of nine values; the expected layouts are computed from this count, so it has
// to match the cards of the decks.
constexpr int gameCards = 18;
// Qt writes a page's media box in whole points and places everything from
// its top; a tenth of a millimetre covers both roundings.
constexpr double tolerance = 0.1;

bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance;
}

// Two opposite corners within tolerance settle both place and size.
bool near(const QRectF &a, const QRectF &b)
{
    return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
}

// A stroke has no direction here: the ends may come in either order.
bool near(const QLineF &a, const QLineF &b)
{
    return (near(a.p1(), b.p1()) && near(a.p2(), b.p2())) || (near(a.p1(), b.p2()) && near(a.p2(), b.p1()));
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1, %2) %3 × %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Pictures numbered from 101 differ from the first faces, which use the value itself: value 5 gets
// picture 105. Values index SecondFaces directly.
TCardSetExtras secondFaces(const QList<int> &values)
{
    TCardSetExtras extras;
    for (int value : values)
        extras.SecondFaces[size_t(value)].assignPixels(fixtures::cardPicture(100 + value));
    return extras;
}

// An unreadable PDF gives an empty document and a warning with the reason; the callers' checks on
// page or image counts then fail.
pdf::Document readPdf(const QByteArray &bytes)
{
    QString why;
    const std::optional<pdf::Document> document = pdf::read(bytes, &why);
    if (!document)
        qWarning("the PDF could not be read: %s", qPrintable(why));
    return document.value_or(pdf::Document());
}

} // namespace

class CardPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAsLaidOut_data();
    void pagesAsLaidOut();
    void pageLayoutMarginsKept();
    void eachPictureEmbeddedOnce_data();
    void eachPictureEmbeddedOnce();
    void softPicturesEnlargedOnce_data();
    void softPicturesEnlargedOnce();
    void softCaptions();
    void sharpVersionsPrinted();
    void exportWritesTheFile();
    void exportRefused();
};

void CardPrintingTest::pagesAsLaidOut_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<int>("size");
    QTest::addColumn<DuplexFlip>("flip");
    QTest::addColumn<bool>("facesOnly");
    QTest::addColumn<QSizeF>("mediaBox");
    // The media box is in points, 72 to the inch: 210 mm / 25.4 × 72 = 595.28, written 595, and
    // 297 mm gives 841.89, written 842. The number after the paper is an index into the card
    // sizes, 1 being 5 × 8 cm.
    QTest::newRow("A4, 5 × 8, long edge") << QPageSize::A4 << 1 << DuplexFlip::LongEdge << false << QSizeF(595, 842);
    QTest::newRow("A4, 4 × 6,4, short edge") << QPageSize::A4 << 0 << DuplexFlip::ShortEdge << false << QSizeF(595, 842);
    QTest::newRow("Letter, 5 × 8, short edge") << QPageSize::Letter << 1 << DuplexFlip::ShortEdge << false << QSizeF(612, 792);
    QTest::newRow("Letter, 6 × 9,6, faces only") << QPageSize::Letter << 2 << DuplexFlip::LongEdge << true << QSizeF(612, 792);
}

// The PDF, measured in its own coordinates, holds the layout's pages: each
// card's picture where the layout puts it, the back behind it, the cut
// marks, and the footer.
void CardPrintingTest::pagesAsLaidOut()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(int, size);
    QFETCH(DuplexFlip, flip);
    QFETCH(bool, facesOnly);
    QFETCH(QSizeF, mediaBox);
    const PrintOptions options{size, facesOnly, flip};
    const PrintDeck deck = deckOf(fixtures::distinctCardImages(), QStringLiteral("Animaux"));
    const pdf::Document document = readPdf(cardsPdf(deck, options, QPageSize(paper)));
    // Computed apart from the PDF, with no unprintable band, as the reference for each page.
    const PrintLayout layout =
        layOutCards(gameCards, {QPageSize(paper).size(QPageSize::Millimeter), 0}, options);

    QCOMPARE(document.title, QStringLiteral("Animaux"));
    QCOMPARE(document.pages.size(), layout.pages.size());
    // PDF object by picture index, kept across pages, so a picture drawn again on a later page
    // must reuse its object.
    QMap<int, int> objectOfPicture;
    for (qsizetype p = 0; p < layout.pages.size(); ++p) {
        const PrintPage &expected = layout.pages[p];
        const pdf::Page &page = document.pages[p];
        QCOMPARE(page.mediaBox, mediaBox);
        // Equal counts allow both lists to be walked with one index; the images must also be drawn
        // in the order of the layout's cards.
        QCOMPARE(page.images.size(), expected.cards.size());
        for (qsizetype i = 0; i < expected.cards.size(); ++i) {
            const QRectF drawn = pdf::millimetresFromTop(page.images[i].rect, mediaBox);
            QVERIFY2(near(drawn, expected.cards[i].rect),
                     qPrintable(QStringLiteral("page %1, card %2: %3 instead of %4")
                                    .arg(p + 1).arg(i).arg(rectText(drawn), rectText(expected.cards[i].rect))));
            // On a faces page the card number leads to its picture through deck.cards; on a backs
            // page each place shows the same back.
            const int picture = expected.side == PrintPage::Side::Faces ? deck.cards[expected.cards[i].card] : deck.back;
            // The default value is the object just found, so a picture's first appearance passes
            // and is then recorded; later ones must match the record.
            QCOMPARE(objectOfPicture.value(picture, page.images[i].object), page.images[i].object);
            objectOfPicture.insert(picture, page.images[i].object);
        }
        // The layout gives backs pages no cut marks, so this also checks that nothing is stroked
        // on them.
        QCOMPARE(page.strokes.size(), expected.cutMarks.size());
        for (qsizetype i = 0; i < expected.cutMarks.size(); ++i)
            QVERIFY(near(pdf::millimetresFromTop(page.strokes[i], mediaBox), expected.cutMarks[i]));
        // Qt maps the space's glyph back to a tab, the first character the
        // font draws with that glyph.
        QCOMPARE(QString(page.text).replace(QLatin1Char('\t'), QLatin1Char(' ')), footerText(deck.name, layout, int(p)));
    }
    // Each picture its own image.
    QCOMPARE(QSet<int>(objectOfPicture.cbegin(), objectOfPicture.cend()).size(), objectOfPicture.size());
}

// A printer's page layout may start the painter at its margins' corner:
// the cards still go where the layout puts them on the paper, inside the
// margins.
void CardPrintingTest::pageLayoutMarginsKept()
{
    constexpr double margin = 15;
    const PrintDeck deck = deckOf(fixtures::distinctCardImages(), QStringLiteral("Set"));
    QByteArray bytes;
    {
        // The block destroys the writer, then the buffer, before bytes is read as a finished PDF.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(margin, 8, 10, 12), QPageLayout::Millimeter));
        printCards(writer, deck, PrintOptions());
    }
    const pdf::Document document = readPdf(bytes);
    // The reference layout takes 15 mm, the widest of the four margins, as the band to leave empty
    // along the edges.
    const PrintLayout layout = layOutCards(gameCards, {QSizeF(210, 297), margin}, PrintOptions());
    QCOMPARE(document.pages.size(), layout.pages.size());
    const QRectF first = pdf::millimetresFromTop(document.pages[0].images[0].rect, document.pages[0].mediaBox);
    QVERIFY2(near(first, layout.pages[0].cards[0].rect), qPrintable(rectText(first)));
    QVERIFY(first.left() >= margin && first.top() >= margin);
}

void CardPrintingTest::eachPictureEmbeddedOnce_data()
{
    QTest::addColumn<QList<int>>("secondFaces");
    QTest::addColumn<int>("pictures");
    // Nine faces and the back make 10; each second face adds one, up to 19.
    QTest::newRow("classic set") << QList<int>() << 10;
    QTest::newRow("second faces of 2 and 7") << QList<int>{2, 7} << 12;
    QTest::newRow("every second face") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 19;
}

// However many cards show a picture, the file holds it once; the two cards
// of a value with a second face show two pictures.
void CardPrintingTest::eachPictureEmbeddedOnce()
{
    QFETCH(QList<int>, secondFaces);
    QFETCH(int, pictures);
    // The leading :: is needed: the column fetched above hides the helper of the same name.
    const PrintDeck deck = deckOf(fixtures::distinctCardImages(), ::secondFaces(secondFaces), QStringLiteral("Set"));
    QCOMPARE(deck.cards.size(), gameCards);
    QCOMPARE(deck.pictures.size(), pictures);
    const pdf::Document document = readPdf(cardsPdf(deck, PrintOptions(), QPageSize(QPageSize::A4)));
    QCOMPARE(document.images.size(), pictures);

    QSet<int> drawn;
    for (const pdf::Page &page : document.pages) {
        for (const pdf::ImageDraw &image : page.images) {
            // Together with the count below, this shows that the embedded images and the drawn
            // ones are the same set: none is missing and none is embedded for nothing.
            QVERIFY(document.images.contains(image.object));
            drawn.insert(image.object);
        }
    }
    QCOMPARE(drawn.size(), pictures);
    const QList<pdf::ImageDraw> &faces = document.pages[0].images;
    // The two cards of a value follow each other: value 2 is at places 2 and 3. The nine places of
    // the first page hold both cards of values 1 to 4 but only one of value 5, hence the limit.
    // The two objects must differ exactly when the value has a second face.
    for (int value = 1; value <= 4; ++value)
        QCOMPARE(faces[2 * (value - 1)].object == faces[2 * (value - 1) + 1].object, !secondFaces.contains(value));
}

void CardPrintingTest::softPicturesEnlargedOnce_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("softPixels");
    // 300 dots an inch at the card's size.
    QTest::newRow("4 × 6,4") << 0 << QSize(472, 756);
    // 50 mm / 25.4 × 300 = 590.55, rounded to 591; 80 mm gives 944.88, rounded to 945.
    QTest::newRow("5 × 8") << 1 << QSize(591, 945);
    QTest::newRow("7 × 11,2") << 3 << QSize(827, 1323);
}

// A 100 × 160 picture is embedded enlarged to the printer's resolution, once
// for all its cards; a sharper one as it is, every pixel kept.
void CardPrintingTest::softPicturesEnlargedOnce()
{
    QFETCH(int, size);
    QFETCH(QSize, softPixels);
    TCardImages images = fixtures::distinctCardImages();
    const QSize sharp(600, 960);
    images[3].assignPixels(fixtures::cardPicture(3, sharp));
    const PrintDeck deck = deckOf(images, QStringLiteral("Set"));
    // Softness is settled by deckOf, before any card size is chosen. At 7 × 11,2 cm the 600 × 960
    // picture is below the 827 × 1323 of the printer's resolution, yet it still goes in unchanged.
    QVERIFY(!deck.pictures[3].soft);
    PrintOptions options;
    options.cardSize = size;
    const pdf::Document document = readPdf(cardsPdf(deck, options, QPageSize(QPageSize::A4)));
    QCOMPARE(document.images.size(), CARD_IMAGE_COUNT);
    QCOMPARE(document.images.values().count(sharp), 1);
    // All the others, the back included, are enlarged to the same size.
    QCOMPARE(document.images.values().count(softPixels), CARD_IMAGE_COUNT - 1);
}

// The cards that have no sharper picture than 100 × 160, the back among
// them only when it is printed.
void CardPrintingTest::softCaptions()
{
    TCardImages images = fixtures::distinctCardImages();
    for (int slot : {4, 9})
        images[slot].assignPixels(fixtures::cardPicture(slot, QSize(600, 960)));
    // Value 4 ends up sharp on both faces and is missing from the list; value 6 is soft on both,
    // so it appears twice, the second time as "seconde face".
    TCardSetExtras extras = secondFaces({4, 6});
    extras.SecondFaces[4].assignPixels(fixtures::cardPicture(44, QSize(600, 960)));
    const PrintDeck deck = deckOf(images, extras, QStringLiteral("Set"));
    const QStringList soft{"Carte 1", "Carte 2", "Carte 3", "Carte 5", "Carte 6", "Carte 6, seconde face",
                           "Carte 7", "Carte 8"};
    // The argument tells whether only faces are printed: true leaves out "Dos", false puts it
    // first.
    QCOMPARE(deck.softCaptions(true), soft);
    QCOMPARE(deck.softCaptions(false), QStringList{"Dos"} + soft);
}

// A card prints from its sharper version, every pixel of it, and is not
// soft; one whose sharper version fails to decode prints as the game shows
// it, and the preview says so.
void CardPrintingTest::sharpVersionsPrinted()
{
    TCardSetExtras extras = secondFaces({5});
    extras.Sharp[3] = encodeSharpPicture(fixtures::cardPicture(3, sharpPictureMaxSize), SharpFormat::Png);
    extras.SecondSharp[5] = encodeSharpPicture(fixtures::cardPicture(105, QSize(300, 480)), SharpFormat::Jpeg);
    // Starts as a copy of a valid sharper version, then only its data is replaced, so that
    // decoding is what fails.
    extras.Sharp[7] = extras.Sharp[3];
    extras.Sharp[7].Data = crafted::pngClaiming(sharpPictureMaxSize);
    const PrintDeck deck = deckOf(fixtures::distinctCardImages(), extras, QStringLiteral("Set"));
    // Missing are card 3 and the second face of 5, which have usable sharper versions. Card 5
    // stays for its first face, and card 7 because its version could not be decoded.
    QCOMPARE(deck.softCaptions(false),
             (QStringList{"Dos", "Carte 1", "Carte 2", "Carte 4", "Carte 5", "Carte 6", "Carte 7", "Carte 8", "Carte 9"}));

    const pdf::Document document = readPdf(cardsPdf(deck, PrintOptions(), QPageSize(QPageSize::A4)));
    // The usual pictures plus the second face of 5.
    QCOMPARE(document.images.size(), CARD_IMAGE_COUNT + 1);
    // One and not two: card 7 did not take the size its data claims.
    QCOMPARE(document.images.values().count(sharpPictureMaxSize), 1);
    // Kept at 300 × 480 although the card's size would call for 591 × 945: a sharper version is
    // not enlarged.
    QCOMPARE(document.images.values().count(QSize(300, 480)), 1);
    // Of the CARD_IMAGE_COUNT + 1 images, two come from sharper versions; the rest are enlarged,
    // card 7 among them.
    QCOMPARE(document.images.values().count(QSize(591, 945)), CARD_IMAGE_COUNT - 1);
}

void CardPrintingTest::exportWritesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cartes.pdf"));
    PrintOptions options;
    options.facesOnly = true;
    exportCardsPdf(path, deckOf(fixtures::distinctCardImages(), QStringLiteral("Set")), options,
                   QPageSize(QPageSize::Letter));
    const pdf::Document document = readPdf(fixtures::fileBytes(path));
    // Nine cards of 5 × 8 cm fit on a Letter sheet, so 18 faces fill two pages, with no backs
    // between them.
    QCOMPARE(document.pages.size(), 2);
    QCOMPARE(document.pages[0].mediaBox, QSizeF(612, 792));
}

void CardPrintingTest::exportRefused()
{
    QTemporaryDir dir;
    // The folder "absent" is not created, so the file cannot be either.
    const QString path = dir.filePath(QStringLiteral("absent/cartes.pdf"));
    try {
        exportCardsPdf(path, deckOf(fixtures::distinctCardImages(), QStringLiteral("Set")), PrintOptions(),
                       QPageSize(QPageSize::A4));
        QFAIL("a PDF was written into a folder that does not exist");
    } catch (const EFCreateError &e) {
        // The message must name the path that could not be written.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(path));
}

// Creates the application object that Qt needs to draw text, such as the footers, before running
// the slots.
QTEST_MAIN(CardPrintingTest)
#include "tst_cardprinting.moc"
