// Saves that survive a crash and a full disk: a child process saves sets
// over a good file and is killed at varied moments, or saves under a
// file-size limit; the file must always hold one complete set.

#include "savesets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

namespace {

struct NamedSet {
    TCardImages images;
    QString name;
};

bool samePictures(const TCardImages &a, const TCardImages &b)
{
    for (int s = 0; s < CardImageCount; ++s) {
        if (a[s].encoded() != b[s].encoded() || a[s].image() != b[s].image())
            return false;
    }
    return true;
}

// A save writes ".<target>.partial-XXXXXX" beside its target.
QStringList temporariesOf(const QString &target)
{
    const QFileInfo info(target);
    const QRegularExpression pattern(
        QStringLiteral("^\\.%1\\.partial-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    return info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(pattern);
}

} // namespace

class TestSaves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killedSaves();
    void staleTemporaries_data();
    void staleTemporaries();
    void fileSizeLimit_data();
    void fileSizeLimit();

private:
    // Which of the sets the file holds, -1 when it is none of them.
    int setInFile(const QString &path) const;
    QString sourceOf(int which) const { return m_sources.filePath(QStringLiteral("set%1.zdk").arg(which)); }

    QTemporaryDir m_dir;
    QDir m_sources;
    QString m_target;
    std::array<NamedSet, savesets::count> m_sets;
};

void TestSaves::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("sources")) && root.mkpath(QStringLiteral("target")));
    m_sources = QDir(root.filePath(QStringLiteral("sources")));
    m_target = root.filePath(QStringLiteral("target/Jeu.zdk"));
    for (int which = 0; which < savesets::count; ++which) {
        m_sets[which] = {savesets::picturesOf(which), savesets::nameOf(which)};
        QVERIFY(SaveCardsSet(sourceOf(which), m_sets[which].images, m_sets[which].name));
    }
}

// Every case starts from the old set, saved normally, alone in its folder.
void TestSaves::init()
{
    QDir folder = QFileInfo(m_target).dir();
    for (const QString &entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY(QFileInfo(folder.filePath(entry)).isDir() ? QDir(folder.filePath(entry)).removeRecursively()
                                                           : folder.remove(entry));
    QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
}

int TestSaves::setInFile(const QString &path) const
{
    NamedSet loaded;
    try {
        if (!LoadCardsSet(path, loaded.images, loaded.name))
            return -1;
    } catch (const EZdkError &error) {
        qWarning("%s", error.what());
        return -1;
    }
    for (int which = 0; which < savesets::count; ++which) {
        if (loaded.name == m_sets[which].name && samePictures(loaded.images, m_sets[which].images))
            return which;
    }
    return -1;
}

// Reads the server's events until `done` holds for what this run has seen.
template <typename Done>
bool readEventsUntil(QProcess &server, QByteArray &events, Done done)
{
    events += server.readAllStandardOutput();
    while (!done(events)) {
        if (!server.waitForReadyRead(10000))
            return false;
        events += server.readAllStandardOutput();
    }
    return true;
}

void TestSaves::killedSaves()
{
    QProcess server;
    server.start(QStringLiteral(SAVECHILD_PATH), {QStringLiteral("serve"), m_target, sourceOf(1), sourceOf(2)});
    QVERIFY2(server.waitForStarted(), qPrintable(server.errorString()));

    constexpr int runs = 200;
    int keptOld = 0;
    int leftovers = 0;
    const QRegularExpression saverPid(QStringLiteral("P(\\d+);"));
    for (int run = 0; run < runs; ++run) {
        // The save that follows a kill must clean up after it.
        QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
        const QStringList stale = temporariesOf(m_target);
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("run %1 left %2").arg(run - 1).arg(stale.join(' '))));

        server.write("G");
        QVERIFY(server.waitForBytesWritten(10000));
        // Kill before the first save is done, or after one or two of them,
        // then some microseconds later, so that kills land all over a save.
        const int savesFirst = run % 3;
        QByteArray events;
        QVERIFY2(readEventsUntil(server, events, [&](const QByteArray &seen) {
                     return seen.contains(';') && seen.count('S') >= savesFirst;
                 }),
                 server.readAllStandardError().constData());
        QThread::usleep((unsigned(run) * 7919u) % 2500u);
        QVERIFY(::kill(pid_t(saverPid.match(QString::fromLatin1(events)).captured(1).toInt()), SIGKILL) == 0);
        QVERIFY(readEventsUntil(server, events, [](const QByteArray &seen) {
            return seen.contains('K') || seen.contains('E');
        }));
        QVERIFY2(events.endsWith('K'), server.readAllStandardError().constData());

        // The saver saves set 1, set 2, set 1, ...: after c completed saves
        // the file holds the c-th set or, if the kill came just before the
        // report, the (c+1)-th; with none completed, the old set or the first.
        const int completed = int(events.count('S'));
        const auto nth = [](int n) { return n == 0 ? 0 : (n % 2 == 1 ? 1 : 2); };
        const int found = setInFile(m_target);
        QVERIFY2(found == nth(completed) || found == nth(completed + 1),
                 qPrintable(QStringLiteral("run %1: after %2 completed saves the file holds %3")
                                .arg(run)
                                .arg(completed)
                                .arg(found < 0 ? QStringLiteral("no complete set") : QStringLiteral("set %1").arg(found))));
        keptOld += found == 0;
        leftovers += int(temporariesOf(m_target).size());
    }
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), savesets::savedExit);

    QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
    QCOMPARE(temporariesOf(m_target), QStringList());
    qInfo("%d kills, 0 files lost; %d found the old set, %d a new one; %d temporaries left by kills",
          runs, keptOld, runs - keptOld, leftovers);
}

// A save killed before renaming its temporary file leaves it behind. The
// next save of that target removes such leftovers, and nothing else: above
// all not a user's own copy of the set.
void TestSaves::staleTemporaries_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("removed");

    const QByteArray partialSet = QByteArray(CARDS_SET_MAGIC.data(), CARDS_SET_HEADER_SIZE) + QByteArray(100, 'x');
    QTest::newRow("partial set") << ".Jeu.zdk.partial-QxWvTz" << partialSet << true;
    QTest::newRow("empty, killed before writing") << ".Jeu.zdk.partial-Ab12Cd" << QByteArray() << true;
    QTest::newRow("user's copy of the set") << "Jeu.zdk.ancien" << partialSet << false;
    QTest::newRow("user's notes") << "Jeu.zdk.backup" << QByteArray("notes de l'utilisateur") << false;
    QTest::newRow("six letters after the name") << "Jeu.zdk.QxWvTz" << partialSet << false;
    QTest::newRow("seven characters") << ".Jeu.zdk.partial-QxWvTzA" << partialSet << false;
    QTest::newRow("five characters") << ".Jeu.zdk.partial-QxWvT" << partialSet << false;
    QTest::newRow("another set's") << ".Autre.zdk.partial-QxWvTz" << partialSet << false;
}

void TestSaves::staleTemporaries()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, removed);

    const QString planted = QFileInfo(m_target).dir().filePath(fileName);
    QFile file(planted);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    QVERIFY(SaveCardsSet(m_target, m_sets[1].images, m_sets[1].name));
    QCOMPARE(QFile::exists(planted), !removed);
    QCOMPARE(setInFile(m_target), 1);
}

void TestSaves::fileSizeLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("fits");

    const qint64 size = QFileInfo(sourceOf(1)).size();
    QTest::newRow("nothing") << qint64(0) << false;
    QTest::newRow("header only") << qint64(CARDS_SET_HEADER_SIZE) << false;
    QTest::newRow("inside the first picture") << qint64(1000) << false;
    QTest::newRow("half the set") << size / 2 << false;
    QTest::newRow("no trailer") << size - CARDS_SET_TRAILER_SIZE << false;
    QTest::newRow("all but one byte") << size - 1 << false;
    QTest::newRow("exactly the set") << size << true;
}

void TestSaves::fileSizeLimit()
{
    QFETCH(qint64, limit);
    QFETCH(bool, fits);

    QProcess child;
    child.start(QStringLiteral(SAVECHILD_PATH),
                {QStringLiteral("limit"), m_target, sourceOf(1), QString::number(limit)});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray error = child.readAllStandardError();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == (fits ? savesets::savedExit : savesets::writeErrorExit), error.constData());
    if (!fits)
        QVERIFY2(error.contains("Jeu.zdk"), error.constData());
    QCOMPARE(setInFile(m_target), fits ? 1 : 0);
    QCOMPARE(temporariesOf(m_target), QStringList());
}

QTEST_GUILESS_MAIN(TestSaves)
#include "tst_saves.moc"
