#include "cardsetart.h"
#include "sharppicture.h"

#include <QtTest>

using Pictures = std::array<QImage, 10>;
Q_DECLARE_METATYPE(Pictures)

class TestSharpCards : public QObject {
    Q_OBJECT

private slots:
    void sharpVersionsShowTheCards_data();
    void sharpVersionsShowTheCards();
};

void TestSharpCards::sharpVersionsShowTheCards_data()
{
    QTest::addColumn<Pictures>("cards");
    QTest::addColumn<Pictures>("sharp");

    for (const CardSetDesign &design : shippedSets())
        QTest::newRow(qPrintable(design.fileName)) << paintCardSet(design) << paintCardSet(design, sharpScale);
    for (const PairSetDesign &design : shippedPairSets()) {
        const PairSetPictures cards = paintPairSet(design);
        const PairSetPictures sharp = paintPairSet(design, sharpScale);
        QTest::addRow("%s, first faces", qPrintable(design.fileName)) << cards.first << sharp.first;
        QTest::addRow("%s, second faces", qPrintable(design.fileName)) << cards.second << sharp.second;
    }
}

// Each card picture of a shipped set and its sharper version, drawn each at
// its own size, show the same card: reduced as every program reduces it,
// the sharper one is the card picture but for the fall of its edges. Fine
// patterns (the backs) are all edges and differ most, yet far less than a
// back and a face do.
void TestSharpCards::sharpVersionsShowTheCards()
{
    QFETCH(Pictures, cards);
    QFETCH(Pictures, sharp);

    for (int slot = 0; slot < 10; ++slot) {
        if (cards[slot].isNull()) {
            QVERIFY(sharp[slot].isNull());
            continue;
        }
        QCOMPARE(sharp[slot].size(), sharpPictureMaxSize);
        const double same = sharpDisagreement(cards[slot], sharp[slot]);
        QVERIFY2(same <= maxSharpDisagreement, qPrintable(QStringLiteral("slot %1: %2").arg(slot).arg(same)));
    }
    if (!cards[0].isNull()) {
        const double backAndFace = sharpDisagreement(cards[0], sharp[1]);
        QVERIFY2(backAndFace > 5 * maxSharpDisagreement, qPrintable(QString::number(backAndFace)));
    }
}

QTEST_MAIN(TestSharpCards)
#include "tst_sharpcards.moc"
