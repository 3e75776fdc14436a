// The programs as installed, started the way a user starts them: through the
// links in bin/, from a working folder that has nothing to do with them.
// Once from `cmake --install` into a prefix, once from the unpacked .deb.
#include "dialogs.h"
#include "gamewindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace {

class SilentDialogs final : public Dialogs {
public:
    QStringList told;
    void warning(QWidget *, const QString &text, const QString &details) override { told << text + details; }
    void information(QWidget *, const QString &text) override { told << text; }
    void error(QWidget *, const QString &text) override { told << text; }
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
};

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

enum class DisplayKind { Offscreen, None };

Run run(const QString &program, const QStringList &arguments, DisplayKind display = DisplayKind::Offscreen)
{
    QTemporaryDir elsewhere;
    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display == DisplayKind::Offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // As over ssh or in a plain terminal: no display of any kind.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    // --help and --version leave through exit() with the application alive:
    // what it holds then is no leak of the program's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void links_data();
    void links();
    void gameCommandLine_data();
    void gameCommandLine();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void gameLoadsItsSets_data();
    void gameLoadsItsSets();
};

static void addRoots()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("cmake --install") << QStringLiteral(STAGE_DIR "/prefix");
    QTest::newRow("unpacked .deb") << QStringLiteral(STAGE_DIR "/deb/root/usr");
}

static QString setsFolder(const QString &root)
{
    return QFileInfo(root + QStringLiteral("/" PKG_DIR "/CardsSets")).canonicalFilePath() + QLatin1Char('/');
}

// Where a user finds the programs: bin/ under a prefix, /usr/games in the
// package, as Debian places games and their tools.
static QString programsFolder(const QString &root)
{
    return root + (root.endsWith(QLatin1String("/usr")) ? QStringLiteral("/games/") : QStringLiteral("/bin/"));
}

void TestInstalled::links_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("program");
    for (const char *program : {"zelki", "deckwright"}) {
        QTest::addRow("%s, cmake --install", program) << QStringLiteral(STAGE_DIR "/prefix") << program;
        QTest::addRow("%s, unpacked .deb", program) << QStringLiteral(STAGE_DIR "/deb/root/usr") << program;
    }
}

// Relative links keep working when the tree is moved, as dpkg-deb -x just did.
void TestInstalled::links()
{
    QFETCH(QString, root);
    QFETCH(QString, program);
    const QFileInfo link(programsFolder(root) + program);
    QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
    QVERIFY(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative());
    const QFileInfo target(link.canonicalFilePath());
    QVERIFY(target.isExecutable());
    QCOMPARE(target.absolutePath(), QFileInfo(root + QStringLiteral("/" PKG_DIR)).canonicalFilePath());
}

void TestInstalled::gameCommandLine_data() { addRoots(); }

// --help names the sets folder the game resolved through its link; Qt's
// own lines of the help are French.
void TestInstalled::gameCommandLine()
{
    QFETCH(QString, root);
    const QString zelki = programsFolder(root) + QStringLiteral("zelki");

    const Run help = run(zelki, {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.contains(setsFolder(root)), qPrintable(help.out));
    QVERIFY2(help.out.contains(QStringLiteral("Utilisation :")), qPrintable(help.out));
    QVERIFY2(help.out.contains(QStringLiteral("Afficher cette aide.")), qPrintable(help.out));
    QVERIFY2(!help.out.contains(QStringLiteral("Displays")), qPrintable(help.out));

    const Run version = run(zelki, {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out.trimmed(), QStringLiteral("Zelki " ZELKI_VERSION));

    const Run file = run(zelki, {QStringLiteral("Jeu.zdk")});
    QCOMPARE(file.exitCode, 1);
    QVERIFY(file.out.isEmpty());
    QVERIFY2(file.err.contains(QStringLiteral("Jeu.zdk")), qPrintable(file.err));
}

void TestInstalled::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("answer");

    const QList<std::pair<const char *, QString>> roots{{"cmake --install", QStringLiteral(STAGE_DIR "/prefix")},
                                                        {"unpacked .deb", QStringLiteral(STAGE_DIR "/deb/root/usr")}};
    for (const auto &[where, root] : roots) {
        for (const char *program : {"zelki", "deckwright"}) {
            const QString name = QString::fromLatin1(program);
            const QString capitalised = name.at(0).toUpper() + name.mid(1);
            QTest::addRow("%s --help, %s", program, where) << root << name << "--help" << 0 << "Utilisation :";
            QTest::addRow("%s -h, %s", program, where) << root << name << "-h" << 0 << "Afficher cette aide.";
            QTest::addRow("%s --version, %s", program, where)
                << root << name << "--version" << 0 << capitalised + QStringLiteral(" " ZELKI_VERSION);
            QTest::addRow("%s unknown option, %s", program, where)
                << root << name << "--couleur" << 1 << "Option inconnue \"couleur\".";
        }
    }
}

// Help and version are read before anything needs a display, in French.
void TestInstalled::answersWithoutDisplay()
{
    QFETCH(QString, root);
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QString, answer);

    const Run answered = run(programsFolder(root) + program, {argument}, DisplayKind::None);

    QCOMPARE(answered.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? answered.out : answered.err).contains(answer),
             qPrintable(answered.out + answered.err));
    QVERIFY2((exitCode == 0 ? answered.err : answered.out).isEmpty(), qPrintable(answered.out + answered.err));
}

void TestInstalled::gameLoadsItsSets_data() { addRoots(); }

// The window on the folder the installed game named: the five shipped sets,
// "Default.zdk" loaded, nothing told to the user.
void TestInstalled::gameLoadsItsSets()
{
    QFETCH(QString, root);
    SilentDialogs dialogs;
    zelki::TForm1 window(dialogs, 1, setsFolder(root));
    QVERIFY2(window.started(), qPrintable(dialogs.told.join(QLatin1Char('\n'))));
    QVERIFY(dialogs.told.isEmpty());
    QStringList files;
    for (const QByteArray &path : window.setFiles())
        files << QFileInfo(QFile::decodeName(path)).fileName();
    files.sort();
    QCOMPARE(files, (QStringList{QStringLiteral("Default.zdk"), QStringLiteral("Jardin.zdk"),
                                 QStringLiteral("Meteo.zdk"), QStringLiteral("Nombres.zdk"),
                                 QStringLiteral("Ocean.zdk")}));
}

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
