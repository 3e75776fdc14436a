/*
 * Checks the conversion between QString text and code page 1252 bytes, in both directions. One
 * table pairs texts with their exact bytes, a loop takes the 256 byte values one at a time, and a
 * last table holds characters with no byte of their own, which must come out as "?". Each _data
 * method fills the columns that the test slot of the same name fetches row by row.
 */
#include "cp1252.h"

#include <QtTest>

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void bothWays_data();
    void bothWays();
    void everyByteRoundTrips();
    void foreignCharacters_data();
    void foreignCharacters();
};

void TestCp1252::bothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << QStringLiteral("Jeu 1 (defaut)") << QByteArray("Jeu 1 (defaut)");
    QTest::newRow("French accents") << QStringLiteral("é è à ç œ €")
                                    << QByteArray("\xE9 \xE8 \xE0 \xE7 \x9C \x80");
    QTest::newRow("capitals and signs") << QStringLiteral("ÉÈÀÇŒ Š Ÿ ™ … « »")
                                        << QByteArray("\xC9\xC8\xC0\xC7\x8C \x8A \x9F \x99 \x85 \xAB \xBB");
    QTest::newRow("bytes the code page leaves undefined")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D");
}

void TestCp1252::bothWays()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(toCp1252(text), bytes);
    QCOMPARE(fromCp1252(bytes), text);
}

void TestCp1252::everyByteRoundTrips()
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = fromCp1252(byte);
        QCOMPARE(text.size(), 1);
        QVERIFY(isCp1252(text.at(0)));
        QCOMPARE(toCp1252(text), byte);
    }
}

void TestCp1252::foreignCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("outside the code page") << QStringLiteral("ĉ日") << QByteArray("??");
    QTest::newRow("outside the BMP is one character") << QStringLiteral("a😀b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestCp1252::foreignCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    QCOMPARE(toCp1252(text), bytes);
    for (QChar c : text) {
        // Skips characters that the expected bytes hold as themselves. In "a😀b" the letters are
        // skipped, while the halves 0xD83D and 0xDE00 cut down to 0x3D and 0x00, absent from
        // "a?b", so both must be refused.
        if (!bytes.contains(char(c.unicode())))
            QVERIFY(!isCp1252(c));
    }
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
