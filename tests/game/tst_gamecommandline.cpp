// Zelki's command line, read as the program reads it before any window.
#include "frenchqt.h"
#include "gamecommandline.h"

#include <QCoreApplication>
#include <QTest>

// Feeds argument lists to zelki::readCommandLine and checks whether it answers, with which exit
// code and in what words. The set-up runs once and gives the application the French texts, name
// and version that the expected answers rely on. QTest then runs answers() once for each row of
// answers_data().
class TestGameCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
};

void TestGameCommandLine::initTestCase()
{
    // A failure here makes QTest skip the rows, which look for French text such as "Utilisation
    // :".
    QVERIFY2(installFrenchQt(*QCoreApplication::instance()), "Qt's French translation is not installed");
    QCoreApplication::setApplicationName(QStringLiteral("Zelki"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

void TestGameCommandLine::answers_data()
{
    // Column names and types must match the QFETCH lines in answers().
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("answerHolds");

    // The two folders repeat the paths answers() passes in, so change them together.
    const QStringList help{"Utilisation :", "Zelki, un jeu de paires", "/partagés/CardsSets/ (ceux du jeu, dont Default.zdk)",
                           "/à moi/CardsSets/ (les vôtres, faits avec Deckwright)", "Afficher cette aide.",
                           "Afficher les informations de version."};
    QTest::newRow("nothing") << QByteArrayList{} << false << 0 << QStringList{};
    QTest::newRow("--help") << QByteArrayList{"--help"} << true << 0 << help;
    QTest::newRow("-h") << QByteArrayList{"-h"} << true << 0 << help;
    QTest::newRow("--version") << QByteArrayList{"--version"} << true << 0 << QStringList{"Zelki 1.0"};
    QTest::newRow("-v") << QByteArrayList{"-v"} << true << 0 << QStringList{"Zelki 1.0"};
    // Refused arguments are answered too, but with exit code 1 where help and version give 0.
    QTest::newRow("an unknown option") << QByteArrayList{"--couleur"} << true << 1
                                       << QStringList{"Option inconnue", "couleur"};
    QTest::newRow("a file") << QByteArrayList{"Jeu.zdk"} << true << 1
                            << QStringList{"Zelki n'ouvre aucun fichier : « Jeu.zdk »."};
    // What the QApplication takes for itself once it exists.
    QTest::newRow("Qt's own options") << QByteArrayList{"-platform", "xcb", "-display", ":1", "-style=fusion", "-reverse"}
                                      << false << 0 << QStringList{};
    // Here "xcb" must pass as the value of -platform: taken as a file, it would give exit code 1,
    // as "Jeu.zdk" does.
    QTest::newRow("Qt's option and help") << QByteArrayList{"-platform", "xcb", "--help"} << true << 0 << help;
}

void TestGameCommandLine::answers()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, answered);
    QFETCH(int, exitCode);
    QFETCH(QStringList, answerHolds);

    // The program's name comes first, as in argv.
    const zelki::CommandLine line = zelki::readCommandLine(QByteArrayList{"zelki"} + arguments,
                                                           QStringLiteral("/partagés/CardsSets/"),
                                                           QStringLiteral("/à moi/CardsSets/"));

    QCOMPARE(line.answer.given, answered);
    QCOMPARE(line.answer.exitCode, exitCode);
    // Only fragments are sought, in any order; an empty list checks nothing here.
    for (const QString &part : answerHolds)
        QVERIFY2(line.answer.text.contains(part), qPrintable(line.answer.text));
    // Qt's options stay out of the help.
    QVERIFY2(!line.answer.text.contains(QLatin1String("platform")), qPrintable(line.answer.text));
}

// Makes a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestGameCommandLine)
#include "tst_gamecommandline.moc"
