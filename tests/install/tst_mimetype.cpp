// The ".zdk" type as the installed tree declares it, read through
// QMimeDatabase (what file managers built on Qt use), with XDG_DATA_DIRS
// pointing at the installed share/ folder only.
#include "cardsetbytes.h"
#include "fixtures.h"
#include "zdkapi.h"

#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

// Writes small files into a temporary folder and asks Qt for their type, so that name and content
// are both judged as for a real file.
class TestMimeType : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typeOfFile_data();
    void typeOfFile();
    void typeIsDescribed();

private:
    // Shared by all rows and removed with the test object; each row needs a file name of its own.
    QTemporaryDir m_dir;
};

static const QString cardSetType = QStringLiteral("application/x-zelki-cardset");

void TestMimeType::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An unset variable reads as empty and fails here, before the rows could be judged by the
    // types of the system.
    QVERIFY2(qEnvironmentVariable("XDG_DATA_DIRS").endsWith(QLatin1String("share")),
             "run with XDG_DATA_DIRS set to an installed share/ folder");
}

void TestMimeType::typeOfFile_data()
{
    QTest::addColumn<QString>("fileName");
    // Empty stands for a complete set written by fixtures::writeSet(); otherwise these bytes are
    // the whole file.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<bool>("isCardSet");

    const QByteArray magic = crafted::magic();
    QTest::newRow("a set, by its extension and magic") << "Jeu.zdk" << QByteArray() << true;
    QTest::newRow("a set renamed without extension") << "Jeu" << QByteArray() << true;
    QTest::newRow("a set renamed to another extension") << "Jeu.sav" << QByteArray() << true;
    QTest::newRow("the magic alone, no extension") << "entete" << magic + QByteArray(64, '\x7f') << true;
    QTest::newRow("an extension without the magic") << "vide.zdk" << QByteArray(64, '\x01') << true;
    QTest::newRow("the three letters, then no zero bytes") << "presque" << QByteArray("ZDKZDKZDK") + QByteArray(64, '\x02') << false;
    QTest::newRow("the magic one byte late") << "decale" << QByteArray(1, '\0') + magic + QByteArray(64, '\x03') << false;
}

void TestMimeType::typeOfFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, start);
    QFETCH(bool, isCardSet);

    const QString path = m_dir.filePath(fileName);
    if (start.isEmpty()) {
        fixtures::writeSet(QDir(m_dir.path()), fileName, QStringLiteral("Essai"));
    } else {
        // Leaving this block closes the file, which flushes the bytes before the type is read from
        // disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Compares yes or no, since a file that is no set may get whatever other type Qt finds.
    QCOMPARE(type.name() == cardSetType, isCardSet);
}

void TestMimeType::typeIsDescribed()
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(cardSetType);
    // An undeclared name gives an invalid type, so this comes before its details.
    QVERIFY(type.isValid());
    QCOMPARE(type.globPatterns(), QStringList{QStringLiteral("*.zdk")});
    QCOMPARE(type.iconName(), QStringLiteral("application-x-zelki-cardset"));
    QVERIFY(!type.comment().isEmpty());
}

QTEST_MAIN(TestMimeType)
#include "tst_mimetype.moc"
