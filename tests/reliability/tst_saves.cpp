// Saves that survive a crash and a full disk: a child process saves sets
// over a good file and is killed at varied moments, or saves under a
// file-size limit; the file must always hold one complete set, or the set
// it held must be kept whole where the editor finds it.

#include "cardsetbytes.h"
#include "atomicfile.h"
#include "savecopies.h"
#include "savesets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct NamedSet {
    TCardImages images;
    QString name;
};

bool samePictures(const TCardImages &a, const TCardImages &b)
{
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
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
    return info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).filter(pattern);
}

constexpr uid_t Nobody = 65534;

struct ChildSave {
    int exitCode = -1;
    QString error;
};

// Root may write any file, so what an ordinary user may do is tried from a
// child process that has given up root's rights.
void runAsNobody(QProcess &child)
{
    child.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(savesets::usageExit);
    });
}

// The first folder on the way to `path` that nobody may not pass, if any.
QString closedToNobody(const QString &path)
{
    for (QFileInfo folder(path);; folder = QFileInfo(folder.path())) {
        struct stat status {};
        if (::stat(QFile::encodeName(folder.filePath()).constData(), &status) != 0)
            return folder.filePath();
        const bool passes = status.st_uid == Nobody ? (status.st_mode & S_IXUSR)
            : status.st_gid == Nobody           ? (status.st_mode & S_IXGRP)
                                                : (status.st_mode & S_IXOTH);
        if (!passes)
            return folder.filePath();
        if (folder.isRoot())
            return {};
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes in place, keeping the file's owner: the way the kill test puts the
// old set back where its saver may only write the file.
bool overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Tells when a save in place has written the record of its copy: the old
// set is safe from then on, and the file is about to be overwritten.
class RecordWatch {
public:
    explicit RecordWatch(const QString &folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RecordWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    // Forgets the records written so far.
    void skipPast() { recordWritten(0); }
    bool waitForRecord() { return recordWritten(10000); }

private:
    bool recordWritten(int timeout)
    {
        alignas(inotify_event) char buffer[4096];
        pollfd ready{m_fd, POLLIN, 0};
        while (::poll(&ready, 1, timeout) > 0) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (timeout > 0 && event->len > 0 && QByteArray(event->name).endsWith(".cible"))
                    return true;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return false;
    }

    int m_fd = -1;
};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool statOf(const QString &path, struct stat &status)
{
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

bool giveAway(const QString &path, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), owner, group) == 0 && ::chmod(native.constData(), mode) == 0;
}

} // namespace

class TestSaves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void killedSaves_data();
    void killedSaves();
    void racingSaves_data();
    void racingSaves();
    void staleTemporaries_data();
    void staleTemporaries();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void fullDisk();
    void fileSystemRules_data();
    void fileSystemRules();
    void extendedAttributesKept();
    void longNames_data();
    void longNames();

private:
    // Which of the sets the file holds, -1 when it is none of them.
    int setInFile(const QString &path) const;
    // The same, byte for byte.
    int setHeldBy(const QString &path) const;
    QString sourceOf(int which) const { return m_sources.filePath(QStringLiteral("set%1.zdk").arg(which)); }
    ChildSave saveInChild(const QString &target, const QString &source, bool unprivileged) const;
    // Lets the children given up root's rights save in place, if they can
    // reach their files; false when they cannot.
    bool lockTargetFolder() const;

    QTemporaryDir m_dir;
    QString m_child;          // the saver's program, where every child may run it
    QString m_closedToNobody; // why nobody cannot reach the test's files, if it cannot
    QString m_dataHome;
    std::array<QByteArray, savesets::count> m_bytes;
    QDir m_sources;
    QString m_target;
    std::array<NamedSet, savesets::count> m_sets;
};

void TestSaves::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The unprivileged saves must reach the sources and the target folder.
    QVERIFY(giveAway(m_dir.path(), ::geteuid(), ::getegid(), 0755));
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("sources")) && root.mkpath(QStringLiteral("target")));
    m_sources = QDir(root.filePath(QStringLiteral("sources")));
    m_target = root.filePath(QStringLiteral("target/Jeu.zdk"));
    // A save in place keeps its copy of the old set in the user's data
    // folder: here one of the test's own, where its children write too.
    m_dataHome = root.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    m_child = QStringLiteral(SAVECHILD_PATH);
    if (::geteuid() == 0) {
        // The checkout may lie where nobody cannot enter (under /root, in
        // a private temporary folder): the program goes beside the files.
        const QString closed = closedToNobody(m_dir.path());
        if (!closed.isEmpty())
            m_closedToNobody = QStringLiteral("the user nobody cannot enter %1").arg(closed);
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        m_child = root.filePath(QStringLiteral("bin/savechild"));
        QVERIFY(QFile::copy(QStringLiteral(SAVECHILD_PATH), m_child));
        QVERIFY(giveAway(m_child, ::geteuid(), ::getegid(), 0755));
    }
    for (int which = 0; which < savesets::count; ++which) {
        m_sets[which] = {savesets::picturesOf(which), savesets::nameOf(which)};
        QVERIFY(SaveCardsSet(sourceOf(which), m_sets[which].images, m_sets[which].name));
        m_bytes[which] = bytesOf(sourceOf(which));
    }
}

// Every case starts from the old set, saved normally, alone in its folder,
// and with no copy kept of any set.
void TestSaves::init()
{
    QDir folder = QFileInfo(m_target).dir();
    QVERIFY(giveAway(folder.path(), ::geteuid(), ::getegid(), 0755));
    for (const QString &entry : entriesOf(folder.path()))
        QVERIFY(QFileInfo(folder.filePath(entry)).isDir() ? QDir(folder.filePath(entry)).removeRecursively()
                                                           : folder.remove(entry));
    QVERIFY(QDir(m_dataHome).removeRecursively() && QDir().mkpath(m_dataHome));
    if (::geteuid() == 0)
        QVERIFY(giveAway(m_dataHome, Nobody, Nobody, 0755));
    QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
}

// A folder left read-only would outlive the test.
void TestSaves::cleanup()
{
    QVERIFY(giveAway(QFileInfo(m_target).path(), ::geteuid(), ::getegid(), 0755));
}

ChildSave TestSaves::saveInChild(const QString &target, const QString &source, bool unprivileged) const
{
    QProcess child;
    if (unprivileged && ::geteuid() == 0)
        runAsNobody(child);
    child.start(m_child, {QStringLiteral("save"), target, source});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("the saver did not run to its end: %1").arg(child.errorString())};
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardError())};
}

bool TestSaves::lockTargetFolder() const
{
    const QString folder = QFileInfo(m_target).path();
    if (::geteuid() == 0 && !giveAway(m_target, Nobody, Nobody, 0644))
        return false;
    return giveAway(folder, ::geteuid(), ::getegid(), 0555);
}

int TestSaves::setHeldBy(const QString &path) const
{
    const QByteArray bytes = bytesOf(path);
    for (int which = 0; which < savesets::count; ++which) {
        if (bytes == m_bytes[which])
            return which;
    }
    return -1;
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

// The saver replaces the file by a rename where it may write the folder,
// and overwrites it in place where it may only write the file.
void TestSaves::killedSaves_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced by a rename") << false;
    QTest::newRow("overwritten in place") << true;
}

void TestSaves::killedSaves()
{
    QFETCH(bool, inPlace);
    const bool dropRoot = inPlace && ::geteuid() == 0;
    if (dropRoot && !m_closedToNobody.isEmpty())
        QSKIP(qPrintable(m_closedToNobody));
    if (inPlace)
        QVERIFY(lockTargetFolder());

    // The folder of the copies is made now, so that it can be watched.
    const QString copies = recoveryFolderPath();
    QVERIFY(QDir().mkpath(copies));
    if (dropRoot)
        QVERIFY(giveAway(QFileInfo(copies.chopped(1)).path(), Nobody, Nobody, 0755) && giveAway(copies, Nobody, Nobody, 0700));
    RecordWatch records(copies);
    QVERIFY(records.isValid());

    QProcess server;
    if (dropRoot)
        runAsNobody(server);
    server.start(m_child, {QStringLiteral("serve"), m_target, sourceOf(1), sourceOf(2)});
    QVERIFY2(server.waitForStarted(), qPrintable(server.errorString()));

    constexpr int runs = 200;
    int keptOld = 0;
    int recovered = 0;
    int leftovers = 0;
    const QRegularExpression saverPid(QStringLiteral("P(\\d+);"));
    for (int run = 0; run < runs; ++run) {
        if (inPlace) {
            QVERIFY(overwrite(m_target, m_bytes[0]));
        } else {
            // The save that follows a kill must clean up after it.
            QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
            const QStringList stale = temporariesOf(m_target);
            QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("run %1 left %2").arg(run - 1).arg(stale.join(' '))));
        }

        server.write("G");
        QVERIFY(server.waitForBytesWritten(10000));
        // Kill before the first save is done, or after one or two of them,
        // then some microseconds later, so that kills land all over a save.
        // Half the saves in place are killed only once their copy is safe,
        // as the file is about to be overwritten, the moment that matters.
        const int savesFirst = run % 3;
        const bool atOverwrite = inPlace && run % 2 == 1;
        QByteArray events;
        QVERIFY2(readEventsUntil(server, events, [&](const QByteArray &seen) {
                     return seen.contains(';') && seen.count('S') >= savesFirst;
                 }),
                 server.readAllStandardError().constData());
        if (atOverwrite) {
            records.skipPast();
            QVERIFY(records.waitForRecord());
        }
        QThread::usleep((unsigned(run) * 7919u) % (atOverwrite ? 300u : 2500u));
        QVERIFY(::kill(pid_t(saverPid.match(QString::fromLatin1(events)).captured(1).toInt()), SIGKILL) == 0);
        QVERIFY(readEventsUntil(server, events, [](const QByteArray &seen) {
            return seen.contains('K') || seen.contains('E');
        }));
        QVERIFY2(events.endsWith('K'), server.readAllStandardError().constData());

        // The saver saves set 1, set 2, set 1, ...: after c completed saves
        // the file holds the c-th set or, if the kill came just before the
        // report, the (c+1)-th; with none completed, the old set or the
        // first. A save killed in the middle of overwriting the file leaves
        // the set it held, whole, for the editor to put back.
        const int completed = int(events.count('S'));
        const auto nth = [](int n) { return n == 0 ? 0 : (n % 2 == 1 ? 1 : 2); };
        int found = setHeldBy(m_target);
        const QList<InterruptedSave> interrupted = findInterruptedSaves();
        if (found < 0 && interrupted.size() == 1 && interrupted[0].target == m_target
            && bytesOf(interrupted[0].copy) == m_bytes[nth(completed)]) {
            restoreInterruptedSave(interrupted[0]);
            found = setHeldBy(m_target);
            ++recovered;
        } else {
            QVERIFY2(interrupted.isEmpty(), qPrintable(QStringLiteral("run %1: a copy is offered for a whole file").arg(run)));
        }
        QVERIFY2(found == nth(completed) || found == nth(completed + 1),
                 qPrintable(QStringLiteral("run %1: after %2 completed saves the file holds %3")
                                .arg(run)
                                .arg(completed)
                                .arg(found < 0 ? QStringLiteral("no complete set") : QStringLiteral("set %1").arg(found))));
        keptOld += found == 0;
        leftovers += int(temporariesOf(m_target).size());
        // Nothing of the kill's save is left behind once the editor looked.
        const QStringList kept = entriesOf(recoveryFolderPath());
        QVERIFY2(kept.isEmpty(), qPrintable(QStringLiteral("run %1 left %2").arg(run).arg(kept.join(' '))));
    }
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(10000));
    QCOMPARE(server.exitCode(), savesets::savedExit);

    if (!inPlace) {
        QVERIFY(SaveCardsSet(m_target, m_sets[0].images, m_sets[0].name));
        QCOMPARE(temporariesOf(m_target), QStringList());
    }
    qInfo("%d kills, 0 sets lost; %d found the old set, %d a new one, %d the old one from its copy;"
          " %d temporaries left by kills",
          runs, keptOld - recovered, runs - keptOld, recovered, leftovers);
}

// Two programs saving one set at once: neither may take the other's
// temporary file for a leftover, and the set saved last remains, whole.
void TestSaves::racingSaves_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced by a rename") << false;
    QTest::newRow("overwritten in place") << true;
}

void TestSaves::racingSaves()
{
    QFETCH(bool, inPlace);
    const bool dropRoot = inPlace && ::geteuid() == 0;
    if (dropRoot && !m_closedToNobody.isEmpty())
        QSKIP(qPrintable(m_closedToNobody));
    if (inPlace)
        QVERIFY(lockTargetFolder());

    constexpr int saves = 25;
    std::array<QProcess, 2> savers;
    for (int i = 0; i < 2; ++i) {
        if (dropRoot)
            runAsNobody(savers[i]);
        savers[i].start(m_child, {QStringLiteral("repeat"), m_target, sourceOf(1 + i), QString::number(saves)});
    }
    for (QProcess &saver : savers) {
        QVERIFY(saver.waitForFinished(120000));
        QVERIFY2(saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == savesets::savedExit,
                 saver.readAllStandardError().constData());
    }
    const int found = setHeldBy(m_target);
    QVERIFY2(found == 1 || found == 2, qPrintable(QString::number(found)));
    QCOMPARE(temporariesOf(m_target), QStringList());
    QCOMPARE(entriesOf(recoveryFolderPath()), QStringList());
}

// A save killed before renaming its temporary file leaves it behind. The
// next save of that target removes such leftovers, and nothing else: above
// all not a user's own copy of the set.
void TestSaves::staleTemporaries_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("removed");

    const QByteArray partialSet = crafted::magic() + QByteArray(100, 'x');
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
    child.start(m_child,
                {QStringLiteral("limit"), m_target, sourceOf(1), QString::number(limit)});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray error = child.readAllStandardError();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == (fits ? savesets::savedExit : savesets::writeErrorExit), error.constData());
    if (!fits) {
        QVERIFY2(error.contains("Jeu.zdk"), error.constData());
        QVERIFY2(QString::fromUtf8(error).contains(QStringLiteral("le fichier est trop grand")), error.constData());
    }
    QCOMPARE(setInFile(m_target), fits ? 1 : 0);
    QCOMPARE(temporariesOf(m_target), QStringList());
}

// A disk that fills up half way through the new set: the old one stays
// whole, nothing is left behind, and the message says why.
void TestSaves::fullDisk()
{
    QDir root(m_dir.path());
    QVERIFY(root.mkpath(QStringLiteral("full")));
    QProcess child;
    child.start(m_child,
                {QStringLiteral("fulldisk"), root.filePath(QStringLiteral("full")), sourceOf(1), sourceOf(2)});
    QVERIFY(child.waitForFinished(30000));
    const QString error = QString::fromUtf8(child.readAllStandardError());
    if (child.exitCode() == savesets::cannotMountExit)
        QSKIP("no small file system can be mounted here (needs root)");
    QVERIFY2(child.exitCode() == savesets::writeErrorExit, qPrintable(QString::number(child.exitCode()) + error));
    QVERIFY2(error.contains(QStringLiteral("Jeu.zdk")) && error.contains(QStringLiteral("il n'y a plus de place sur le disque")),
             qPrintable(error));
}

// A save obeys the same rules as a plain write of the file, and leaves the
// file as the user knew it: same owner, group and mode, same links.
void TestSaves::fileSystemRules_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("holds"); // the set in the file saved to, -1 when none is
    QTest::addColumn<QString>("how");

    const int saved = savesets::savedExit;
    const int refused = savesets::createErrorExit;
    QTest::newRow("read-only file in a writable folder")
        << "read-only" << true << refused << "permission refusée" << 0 << "untouched";
    QTest::newRow("writable file in a folder that is not")
        << "locked folder" << true << saved << "" << 1 << "in place";
    QTest::newRow("writable file in a folder that is not, no room for a copy")
        << "locked folder, no copy" << true << refused << "aucune copie du set qu'il contient ne peut d'abord être gardée"
        << 0 << "untouched";
    QTest::newRow("file whose group the user may not give")
        << "foreign group" << true << saved << "" << 1 << "in place";
    QTest::newRow("another user's file, saved by root")
        << "other owner" << false << saved << "" << 1 << "replaced";
    QTest::newRow("private file") << "private" << false << saved << "" << 1 << "replaced";
    QTest::newRow("relative link to another folder")
        << "relative link" << false << saved << "" << 1 << "replaced";
    QTest::newRow("chain of absolute links") << "chain" << false << saved << "" << 1 << "replaced";
    QTest::newRow("link naming no file yet") << "dangling" << false << saved << "" << 1 << "created";
    QTest::newRow("links in a loop")
        << "loop" << false << refused << "trop de liens symboliques" << -1 << "untouched";
    QTest::newRow("FIFO named like the set")
        << "fifo" << false << refused << "ce n'est pas un fichier ordinaire" << -1 << "untouched";
}

void TestSaves::fileSystemRules()
{
    QFETCH(QString, setup);
    QFETCH(bool, unprivileged);
    QFETCH(int, exitCode);
    QFETCH(QString, cause);
    QFETCH(int, holds);
    QFETCH(QString, how);

    const bool root = ::geteuid() == 0;
    if (unprivileged && root && !m_closedToNobody.isEmpty())
        QSKIP(qPrintable(m_closedToNobody));
    const QString folder = QFileInfo(m_target).path();
    QDir real(m_dir.filePath(QStringLiteral("real")));
    QVERIFY(real.removeRecursively() && real.mkpath(QStringLiteral(".")));
    QString savedTo = m_target; // where the data lands, links followed
    const auto moveToReal = [&] {
        savedTo = real.filePath(QStringLiteral("Jeu.zdk"));
        QVERIFY(QFile::rename(m_target, savedTo));
    };

    if (setup == QLatin1String("read-only")) {
        QVERIFY(!root || (giveAway(folder, Nobody, Nobody, 0755) && giveAway(m_target, Nobody, Nobody, 0444)));
        QVERIFY(root || QFile::setPermissions(m_target, QFile::ReadOwner));
    } else if (setup == QLatin1String("locked folder")) {
        if (!root)
            QSKIP("needs root to give the file away");
        QVERIFY(giveAway(m_target, Nobody, Nobody, 0644));
    } else if (setup == QLatin1String("locked folder, no copy")) {
        if (!root)
            QSKIP("needs root to give the file away");
        QVERIFY(giveAway(m_target, Nobody, Nobody, 0644) && giveAway(m_dataHome, 0, 0, 0555));
    } else if (setup == QLatin1String("foreign group")) {
        if (!root)
            QSKIP("needs root to give the file away");
        QVERIFY(giveAway(folder, Nobody, Nobody, 0755) && giveAway(m_target, Nobody, 0, 0664));
    } else if (setup == QLatin1String("other owner")) {
        if (!root)
            QSKIP("needs root to give the file away");
        QVERIFY(giveAway(m_target, Nobody, Nobody, 0640));
    } else if (setup == QLatin1String("private")) {
        QVERIFY(QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner));
    } else if (setup == QLatin1String("relative link")) {
        moveToReal();
        QVERIFY(QFile::link(QStringLiteral("../real/Jeu.zdk"), m_target));
    } else if (setup == QLatin1String("chain")) {
        moveToReal();
        QVERIFY(QFile::link(savedTo, real.filePath(QStringLiteral("step.zdk"))));
        QVERIFY(QFile::link(real.filePath(QStringLiteral("step.zdk")), m_target));
    } else if (setup == QLatin1String("dangling")) {
        QVERIFY(QFile::remove(m_target));
        savedTo = real.filePath(QStringLiteral("Nouveau.zdk"));
        QVERIFY(QFile::link(savedTo, m_target));
    } else if (setup == QLatin1String("loop")) {
        QVERIFY(QFile::remove(m_target));
        QVERIFY(QFile::link(folder + QStringLiteral("/b.zdk"), m_target));
        QVERIFY(QFile::link(m_target, folder + QStringLiteral("/b.zdk")));
    } else if (setup == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(m_target));
        QCOMPARE(::mkfifo(QFile::encodeName(m_target).constData(), 0644), 0);
    }
    const bool wasLink = QFileInfo(m_target).isSymLink();
    struct stat before {};
    const bool existed = statOf(savedTo, before);

    const ChildSave result = saveInChild(m_target, sourceOf(1), unprivileged);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.error));
    if (exitCode != savesets::savedExit) {
        QVERIFY2(result.error.contains(m_target) && result.error.contains(cause), qPrintable(result.error));
    }
    if (holds >= 0 || setup != QLatin1String("loop"))
        QCOMPARE(setInFile(savedTo), holds);

    struct stat after {};
    if (setup != QLatin1String("loop"))
        QVERIFY(statOf(savedTo, after));
    if (how == QLatin1String("replaced"))
        QVERIFY(after.st_ino != before.st_ino);
    else if (how == QLatin1String("in place") || how == QLatin1String("untouched"))
        QCOMPARE(after.st_ino, before.st_ino);
    if (existed) {
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    QCOMPARE(QFileInfo(m_target).isSymLink(), wasLink);
    QCOMPARE(temporariesOf(m_target), QStringList());
    QCOMPARE(temporariesOf(savedTo), QStringList());
    QCOMPARE(entriesOf(recoveryFolderPath()), QStringList());
}

void TestSaves::extendedAttributesKept()
{
    const QByteArray native = QFile::encodeName(m_target);
    const QByteArray value("carnet de croquis");
    if (::setxattr(native.constData(), "user.zelki.origine", value.constData(), size_t(value.size()), 0) != 0)
        QSKIP("this file system keeps no extended attributes");
    struct stat before {};
    QVERIFY(statOf(m_target, before));

    QVERIFY(SaveCardsSet(m_target, m_sets[1].images, m_sets[1].name));
    QByteArray kept(64, '\0');
    const ssize_t length = ::getxattr(native.constData(), "user.zelki.origine", kept.data(), size_t(kept.size()));
    QVERIFY(length >= 0);
    QCOMPARE(kept.left(length), value);
    struct stat after {};
    QVERIFY(statOf(m_target, after));
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(setInFile(m_target), 1);
}

// The temporary's name must fit wherever the target's did.
void TestSaves::longNames_data()
{
    QTest::addColumn<int>("length"); // bytes of the target's name
    QTest::addColumn<bool>("fits");

    QTest::newRow("240 bytes") << 240 << true;
    QTest::newRow("250 bytes") << 250 << true;
    QTest::newRow("255 bytes, the most a name may hold") << 255 << true;
    QTest::newRow("256 bytes") << 256 << false;
}

void TestSaves::longNames()
{
    QFETCH(int, length);
    QFETCH(bool, fits);

    const QString folder = QFileInfo(m_target).path();
    // Accented letters take two bytes: the cut in the temporary's name must
    // fall between characters.
    QString name = QString(length / 2 - 2, QChar(0xE9)) + QStringLiteral(".zdk");
    if (length % 2)
        name.prepend(QLatin1Char('x'));
    QCOMPARE(QFile::encodeName(name).size(), length);
    const QString path = folder + QLatin1Char('/') + name;

    for (int round = 0; round < 2; ++round) {
        try {
            SaveCardsSet(path, m_sets[1 + round].images, m_sets[1 + round].name);
            QVERIFY(fits);
        } catch (const EFCreateError &error) {
            QVERIFY2(!fits, error.what());
            QVERIFY2(error.message().contains(QStringLiteral("le nom du fichier est trop long")), error.what());
        }
    }
    QStringList expected{QStringLiteral("Jeu.zdk")};
    if (fits) {
        expected << name;
        QCOMPARE(setInFile(path), 2);
    }
    expected.sort();
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
}

QTEST_GUILESS_MAIN(TestSaves)
#include "tst_saves.moc"
