// Inputs that are not plain readable files: each of the three ways the
// library opens a file answers at once, with false or an error that names
// the file and gives the cause in French, and never reads a device.

#include "fixtures.h"
#include "imagereading.h"
#include "inputfile.h"
#include "outcomes.h"
#include "zdkapi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Root reads every file whatever its mode, so as root the call runs in a
// child process that has given up its rights; its answer comes back
// through a pipe as "outcome\nmessage".
QString withoutPrivileges(const std::function<QString()> &call)
{
    if (::geteuid() != 0)
        return call();
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        const QByteArray out = call().toUtf8();
        ::_exit(::write(fds[1], out.constData(), size_t(out.size())) == out.size() ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(out)
                                                         : QStringLiteral("child failed");
}

} // namespace

class TestInputFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void awkwardInputs_data();
    void awkwardInputs();
    void fileThatGrowsIsReadToItsEnd();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInputFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Open to the unprivileged child of the rows that need one.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::ExeOther));
}

void TestInputFile::awkwardInputs_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("setReaders"); // LoadCardsSet and ReadCardsSetName alike
    QTest::addColumn<QString>("wholeFile");  // readWholeFile
    QTest::addColumn<QString>("cause");      // in the message of every error

    const QString notRegular = notRegularFileText();
    QTest::newRow("card set") << "set" << "true" << "true" << QString();
    QTest::newRow("FIFO without a writer") << "fifo" << "false" << "EFOpenError" << notRegular;
    QTest::newRow("FIFO with a writer") << "fifo+writer" << "false" << "EFOpenError" << notRegular;
    QTest::newRow("link to /dev/zero") << "/dev/zero" << "false" << "EFOpenError" << notRegular;
    QTest::newRow("link to /dev/urandom") << "/dev/urandom" << "false" << "EFOpenError" << notRegular;
    QTest::newRow("folder") << "folder" << "false" << "EFOpenError" << notRegular;
    QTest::newRow("missing") << "missing" << "false" << "EFOpenError"
                             << QStringLiteral("le fichier ou le dossier n'existe pas");
    QTest::newRow("links in a loop") << "loop" << "EFOpenError" << "EFOpenError"
                                     << QStringLiteral("trop de liens symboliques");
    QTest::newRow("name of 300 bytes") << "long" << "EFOpenError" << "EFOpenError"
                                       << QStringLiteral("le nom du fichier est trop long");
    QTest::newRow("no read permission") << "unreadable" << "EFOpenError" << "EFOpenError"
                                        << QStringLiteral("permission refusée");
    QTest::newRow("picture file over the limit") << "huge" << "false" << "EReadError"
                                                 << QStringLiteral("trop grand");
}

void TestInputFile::awkwardInputs()
{
    QFETCH(QString, place);
    QFETCH(QString, setReaders);
    QFETCH(QString, wholeFile);
    QFETCH(QString, cause);

    QString path = m_dir->filePath(QStringLiteral("entrée.zdk"));
    const QByteArray native = QFile::encodeName(path);
    int writer = -1;
    if (place == QLatin1String("set")) {
        fixtures::writeSet(QDir(m_dir->path()), QStringLiteral("entrée.zdk"), QStringLiteral("Jeu"));
    } else if (place.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        if (place.endsWith(QLatin1String("writer")))
            writer = ::open(native.constData(), O_RDWR);
    } else if (place.startsWith(QLatin1String("/dev/"))) {
        QVERIFY(QFile::link(place, path));
    } else if (place == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (place == QLatin1String("loop")) {
        QVERIFY(QFile::link(path + QStringLiteral(".b"), path));
        QVERIFY(QFile::link(path, path + QStringLiteral(".b")));
    } else if (place == QLatin1String("long")) {
        path = m_dir->filePath(QString(296, QLatin1Char('n')) + QStringLiteral(".zdk"));
    } else if (place == QLatin1String("unreadable")) {
        fixtures::writeSet(QDir(m_dir->path()), QStringLiteral("entrée.zdk"), QStringLiteral("Jeu"));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    } else if (place == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(maxPictureFileSize + 1)); // sparse: no room taken on the disk
    }

    const auto check = [&](const QString &call, const QString &outcome, const QString &message,
                           const QString &expected) {
        QVERIFY2(outcome == expected, qPrintable(call + QStringLiteral(" gave ") + outcome + QLatin1Char(' ') + message));
        if (outcome.startsWith(QLatin1Char('E'))) {
            QVERIFY2(message.contains(path) && message.contains(cause), qPrintable(message));
        }
    };
    const auto run = [&](const std::function<bool()> &call) {
        return withoutPrivileges([&] {
            const outcomes::Outcome result = outcomes::of(call);
            return result.kind + QLatin1Char('\n') + result.message;
        }).split(QLatin1Char('\n'));
    };
    const auto named = [](const QStringList &answer) { return answer.value(0); };
    const auto said = [](const QStringList &answer) { return answer.value(1); };

    TCardImages images;
    QString name;
    const QStringList load = run([&] { return LoadCardsSet(path, images, name); });
    check(QStringLiteral("LoadCardsSet"), named(load), said(load), setReaders);
    const QStringList readName = run([&] { return ReadCardsSetName(path, name); });
    check(QStringLiteral("ReadCardsSetName"), named(readName), said(readName), setReaders);
    const QStringList whole = run([&] { return !readWholeFile(path).isEmpty(); });
    check(QStringLiteral("readWholeFile"), named(whole), said(whole), wholeFile);
    if (writer >= 0)
        ::close(writer);
}

// Some files say they are empty and are not (those in /proc); others grow
// while they are read. The whole file is what a read to the end gives.
void TestInputFile::fileThatGrowsIsReadToItsEnd()
{
    const QByteArray status = readWholeFile(QStringLiteral("/proc/self/status"));
    QVERIFY2(status.contains("Name:"), status.constData());
}

// A name of bytes that are not UTF-8, as a file dialog or a dropped address
// gives it (U+FFFD in their place), is found again by its bytes, in a
// folder of such a name too; one that reads like another name of its folder
// is refused, saying why.
void TestInputFile::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("neighbour"); // another name in the folder
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Latin-1 name") << QByteArray("photos") << QByteArray("caf\xE9.png") << QByteArray("cafe.png")
                                  << "read";
    QTest::newRow("Latin-1 folder and name") << QByteArray("\xE9t\xE9") << QByteArray("caf\xE9.png")
                                             << QByteArray("caf.png") << "read";
    QTest::newRow("UTF-8 name") << QByteArray("photos") << QByteArray("caf\xC3\xA9.png") << QByteArray("caf\xE9.png")
                                << "read";
    QTest::newRow("two names that read alike") << QByteArray("photos") << QByteArray("caf\xE9.png")
                                               << QByteArray("caf\xE8.png") << "EFOpenError";
}

void TestInputFile::namesThatAreNotUtf8()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, neighbour);
    QFETCH(QString, outcome);
    const QByteArray base = QFile::encodeName(m_dir->path()) + '/' + folder;
    QCOMPARE(::mkdir(base.constData(), 0700), 0);
    const QByteArray content("picture bytes");
    for (const QByteArray &name : {file, neighbour}) {
        const int fd = ::open((base + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
    const QString shown = QFile::decodeName(base + '/' + file);
    const outcomes::Outcome result = outcomes::of([&] { return readWholeFile(shown) == content; });
    const QByteArray found = nativeFileName(shown);
    // Qt cannot remove names it cannot write back.
    for (const QByteArray &name : {file, neighbour})
        ::unlink((base + '/' + name).constData());
    ::rmdir(base.constData());
    if (outcome == QLatin1String("read")) {
        QCOMPARE(result.kind, QStringLiteral("true"));
        QCOMPARE(found, base + '/' + file);
    } else {
        QCOMPARE(result.kind, outcome);
        QVERIFY2(result.message.contains(shown) && result.message.contains(ambiguousFileNameText()),
                 qPrintable(result.message));
    }
}

QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
