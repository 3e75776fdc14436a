#include "subjectfinder.h"
#include "subjectphotos.h"

#include <QtTest>

using namespace subjectphotos;

// The first frame judged on photos whose subject is marked: where the
// finder puts the card, and when it says it is unsure.
class SubjectFinderTest : public QObject {
    Q_OBJECT

private slots:
    void subjectTable();
    void guesses_data();
    void guesses();
};

namespace {

// A subject drawn with soft edges may pass its mark by a hair.
bool holds(const QRectF &frame, const QRectF &subject, QSize photo)
{
    const double hair = 0.005 * std::max(photo.width(), photo.height());
    return frame.adjusted(-hair, -hair, hair, hair).contains(subject);
}

bool centred(const FrameGeometry &g)
{
    return g == FrameGeometry(g.photoSize());
}

QString percent(double share)
{
    return QString::number(qRound(100 * share));
}

} // namespace

// At least nine photos in ten have their subject inside the first card, and
// every photo with its subject in the middle keeps the centred card. The
// table is printed, with what the centred card held.
void SubjectFinderTest::subjectTable()
{
    int held = 0;
    int heldCentred = 0;
    const QList<SubjectPhoto> photos = table();
    QCOMPARE(photos.size(), 10);
    qInfo("%-36s %-14s %-8s %-13s %-6s %s", "photo", "size", "centred", "subject in", "share", "sure");
    for (const SubjectPhoto &photo : photos) {
        const SubjectFrame first = frameOnSubject(photo.preview, photo.photoSize);
        const bool inside = holds(first.geometry.frame(), photo.subject, photo.photoSize);
        const bool insideCentred = holds(FrameGeometry(photo.photoSize).frame(), photo.subject, photo.photoSize);
        held += inside;
        heldCentred += insideCentred;
        qInfo("%-36s %-14s %-8s %-13s %-6s %s", qPrintable(photo.name),
              qPrintable(QStringLiteral("%1 x %2").arg(photo.photoSize.width()).arg(photo.photoSize.height())),
              centred(first.geometry) ? "yes" : "moved",
              qPrintable(QStringLiteral("%1 (was %2)").arg(inside ? "card" : "MISSED", insideCentred ? "in" : "out")),
              qPrintable(percent(first.guess.share) + QLatin1Char('%')), first.guess.sure ? "yes" : "no");
        if (photo.centred)
            QVERIFY2(centred(first.geometry), qPrintable(photo.name));
    }
    qInfo("subject inside the card: %d of %d (centred card: %d of %d)", held, int(photos.size()), heldCentred,
          int(photos.size()));
    QVERIFY(held >= 9);
}

// `expected` names what the guess must say: "centred" or "moved" (neither:
// either will do), "sure" or "unsure", and "face" when it held one whole.
void SubjectFinderTest::guesses_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QString>("expected");

    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(QColor(90, 120, 200));
    QTest::newRow("nothing stands out") << flat << QSizeF(187.5, 300) << "centred sure";

    // The same subject at both ends of a panorama: the card holds one.
    QImage twoEnds(1024, 256, QImage::Format_RGB32);
    twoEnds.fill(QColor(200, 210, 225));
    {
        QPainter painter(&twoEnds);
        for (const int x : {40, 904}) {
            painter.fillRect(x, 80, 80, 120, QColor(200, 40, 30));
            painter.fillRect(x + 20, 100, 40, 40, Qt::black);
        }
    }
    QTest::newRow("two subjects far apart") << twoEnds << QSizeF(160, 256) << "moved unsure";

    QImage wide(1024, 256, QImage::Format_RGB32);
    wide.fill(Qt::white);
    {
        QPainter painter(&wide);
        painter.fillRect(30, 60, 964, 130, QColor(200, 60, 40));
        for (int x = 50; x < 980; x += 47)
            painter.fillRect(x, 80, 25, 30, QColor(40, 40, 60));
    }
    QTest::newRow("a subject much wider than the card") << wide << QSizeF(160, 256) << "unsure";

    const QSizeF card43(768 * 100 / 160.0, 768);
    QTest::newRow("a clear subject off-centre") << ladybirdNearTheEdge().preview << card43 << "moved sure";
    QTest::newRow("a face") << faceToOneSide().preview << card43 << "moved sure face";
    QTest::newRow("a centred face") << centredPortraitOnBeige().preview << QSizeF(640, 1024) << "centred sure face";
}

void SubjectFinderTest::guesses()
{
    QFETCH(QImage, picture);
    QFETCH(QSizeF, window);
    QFETCH(QString, expected);
    const QStringList says = expected.split(QLatin1Char(' '));
    const SubjectGuess guess = findSubject(picture, window);
    if (says.contains(QLatin1String("centred"))) {
        QVERIFY(!guess.moved);
        QCOMPARE(guess.centre, QRectF(picture.rect()).center());
    }
    if (says.contains(QLatin1String("moved")))
        QVERIFY(guess.moved);
    QCOMPARE(guess.sure, says.contains(QLatin1String("sure")));
    QCOMPARE(guess.face, says.contains(QLatin1String("face")));
    // The same picture, the same guess.
    const SubjectGuess again = findSubject(picture, window);
    QCOMPARE(again.centre, guess.centre);
    QCOMPARE(again.share, guess.share);
}

QTEST_MAIN(SubjectFinderTest)
#include "tst_subjectfinder.moc"
