// Hostile card-set and picture files: the fuzz targets' seeds and every
// input the fuzzers ever found, each through the same checks as the fuzz
// targets, plus the outcome expected of the seeds crafted for a reason.

#include "outcomecheck.h"
#include "seedfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Inputs that once broke a rule, kept as the fuzzers wrote them.
QList<reliability::SeedFile> regressions(const QString &kind)
{
    QList<reliability::SeedFile> found;
    const QDir dir(QStringLiteral(REGRESSIONS_DIR "/") + kind);
    // Sorting by name keeps the rows in the same order from run to run. A missing folder lists
    // nothing, so it adds no rows and raises no error.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        // Stops the whole program, since an input skipped here would go untested unnoticed.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(info.filePath()));
        // The empty last field means that no outcome is expected: such a row is checked for
        // violations alone.
        found.append({QStringLiteral("regression ") + info.fileName(), file.readAll(), QString()});
    }
    return found;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they may rely on the
    // folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cardsSetFiles_data();
    void cardsSetFiles();
    void pictureFiles_data();
    void pictureFiles();

private:
    // One folder serves the rows of both tests and is deleted with this object.
    QTemporaryDir m_dir;
};

void TestHostileFiles::cardsSetFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    for (const reliability::SeedFile &seed : reliability::cardsSetSeeds() + regressions(QStringLiteral("cardset")))
        QTest::newRow(qPrintable(seed.name)) << seed.bytes << seed.expected;
}

void TestHostileFiles::cardsSetFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);

    const reliability::Verdict verdict = reliability::checkCardsSetFile(file, m_dir.path());
    QVERIFY2(verdict.violation.isEmpty(), qPrintable(verdict.violation));
    // A seed without an expected outcome passes with any outcome, as long as no rule was broken.
    if (!expected.isEmpty())
        QCOMPARE(verdict.outcome, expected);
}

void TestHostileFiles::pictureFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    for (const reliability::SeedFile &seed : reliability::pictureSeeds() + regressions(QStringLiteral("import"))) {
        // Pairs each content with every extension, so mismatched ones are tried too. The expected
        // outcome holds only where the seed's name ends with the extension: a seed "a.png" tried
        // as "bmp" gets an empty one.
        for (const QString &extension : reliability::pictureExtensions) {
            const bool own = seed.name.endsWith(extension);
            QTest::addRow("%s as %s", qPrintable(seed.name), qPrintable(extension))
                << seed.bytes << extension << (own ? seed.expected : QString());
        }
    }
}

void TestHostileFiles::pictureFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, extension);
    QFETCH(QString, expected);

    const reliability::Verdict verdict = reliability::checkPictureFile(file, extension, m_dir.path());
    // Comes first because a failed check returns at once, so a broken rule is reported by its own
    // text and not as a differing outcome.
    QVERIFY2(verdict.violation.isEmpty(), qPrintable(verdict.violation));
    if (!expected.isEmpty())
        QCOMPARE(verdict.outcome, expected);
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
