/*
 * Checks TPathScanner on real folders built in temporary directories: which names it lists, how it
 * counts folders, entries and bytes, and how often it lets events run. A typical test makes a
 * tree, sets up a scanner, calls Scan with a list and compares both the list and the counters left
 * in the scanner. Since each file made by makeTree holds its own path, the expected total size
 * follows from the names alone. Names come back as raw bytes relative to the root and are decoded
 * just for tests whose names are valid UTF-8.
 */
#include "bytenames.h"
#include "pathscan.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Paths ending in "/" are folders; a file's content is its own path, so that
// its size differs from its neighbours'.
void makeTree(const QString &root, const QStringList &paths)
{
    QDir dir(root);
    for (const QString &path : paths) {
        if (path.endsWith('/')) {
            // A failure here leaves this helper but not the calling test, which goes on and is
            // still reported as failed.
            QVERIFY(dir.mkpath(path));
            continue;
        }
        // For a name without a folder, such as "a.zdk", the path is "." and mkpath has nothing to
        // create.
        QVERIFY(dir.mkpath(QFileInfo(path).path()));
        QFile file(dir.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8());
    }
}

// Counts UTF-8 bytes, as makeTree writes them: "sub/x.zdk" gives 9. Folders add nothing.
qint64 sizeOfFiles(const QStringList &paths)
{
    qint64 size = 0;
    for (const QString &path : paths)
        if (!path.endsWith('/'))
            size += path.toUtf8().size();
    return size;
}

TPathScanner scannerFor(const QString &root, bool filter, bool recursive, const QString &extension = ".zdk")
{
    TPathScanner scanner;
    // Temporary paths come without a final slash, and the scanner is given its root with one.
    scanner.RootPath = root + '/';
    scanner.Extension = extension;
    scanner.FilterByExtension = filter;
    scanner.Recursive = recursive;
    return scanner;
}

// The order in which a folder yields its entries is up to the file system, so lists are sorted
// before they are compared.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The scan's names as text; for the names these tests make, all valid UTF-8,
// the decoding is exact.
QStringList decoded(const QByteArrayList &names)
{
    QStringList text;
    for (const QByteArray &name : names)
        text << QFile::decodeName(name);
    return text;
}

// The counts start at -1, which no scan gives, so a result that was never filled in cannot pass
// for an empty scan.
struct ScanResult {
    QStringList list;
    qint64 dirCount = -1;
    qint64 fileCount = -1;
    qint64 totalSize = -1;
};

// Root reads every folder whatever its mode, so as root the scan runs in a
// child process that has given up its rights.
void scanWithoutPrivileges(TPathScanner scanner, ScanResult &result)
{
    // The scan may run in a forked child, which must not handle events that belong to the parent.
    scanner.ProcessEvents = [] {};
    if (geteuid() != 0) {
        QByteArrayList list;
        scanner.Scan(list);
        result = {decoded(list), scanner.DirCount, scanner.FileCount, scanner.TotalSize};
        return;
    }
    int fds[2];
    QCOMPARE(pipe(fds), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(fds[0]);
        const uid_t nobody = 65534;
        // The group has to change first: once the user is no longer root, the process may not
        // change its group.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        QByteArrayList list;
        scanner.Scan(list);
        // The counts are put in front in reverse, so the lines read DirCount, FileCount,
        // TotalSize, then the names. The first scan in unreadableFolders sends 2, 2, 15, then
        // "a.zdk" and "open/c.zdk" in either order.
        list.prepend(QByteArray::number(scanner.TotalSize));
        list.prepend(QByteArray::number(scanner.FileCount));
        list.prepend(QByteArray::number(scanner.DirCount));
        const QByteArray out = list.join('\n');
        const bool written = write(fds[1], out.constData(), out.size()) == out.size();
        // _exit skips the exit handlers inherited from the parent, which would otherwise run in
        // both processes. Code 2 means that the rights could not be given up, 3 that the result
        // was not written whole.
        _exit(written ? 0 : 3);
    }
    // The parent must close its own writing end, or the read loop below would never meet the end
    // of the data.
    close(fds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit if the parent
    // waited first.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QStringList lines = QString::fromUtf8(out).split('\n');
    // An empty scan sends the three counts alone, so three lines are the least there can be. Names
    // are taken to hold no line break.
    QVERIFY(lines.size() >= 3);
    result.dirCount = lines.takeFirst().toLongLong();
    result.fileCount = lines.takeFirst().toLongLong();
    result.totalSize = lines.takeFirst().toLongLong();
    result.list = lines;
}

} // namespace

class TestPathScan : public QObject {
    Q_OBJECT

private slots:
    void extensionOfNames_data();
    void extensionOfNames();
    void namesAreTheFolderBytes_data();
    void namesAreTheFolderBytes();
    void trees_data();
    void trees();
    void depthFirst();
    void twoScansIntoOneList();
    void rootsWithNothing_data();
    void rootsWithNothing();
    void unreadableFolders();
    void linksAreFollowed_data();
    void linksAreFollowed();
    void sizesBeyondFourGigabytes();
    void eventsEveryTenthEntry_data();
    void eventsEveryTenthEntry();
    void defaultLetsPendingEventsThrough_data();
    void defaultLetsPendingEventsThrough();
};

void TestPathScan::extensionOfNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("listed");

    // Taken together, the rows say that the extension runs from the last dot, dot included, and
    // that case matters: "a.bak.zdk" has ".zdk" and "a.zdk.bak" has ".bak". A name without a dot
    // has the empty extension, while "a." has ".".
    QTest::newRow("a.zdk") << "a.zdk" << ".zdk" << true;
    QTest::newRow("a.bak.zdk") << "a.bak.zdk" << ".zdk" << true;
    QTest::newRow(".zdk") << ".zdk" << ".zdk" << true;
    QTest::newRow("hidden") << ".hidden.zdk" << ".zdk" << true;
    QTest::newRow("non-ASCII name") << QStringLiteral("carr\u00e9 \u00e0 pois.zdk") << ".zdk" << true;
    QTest::newRow("A.ZDK") << "A.ZDK" << ".zdk" << false;
    QTest::newRow("a.Zdk") << "a.Zdk" << ".zdk" << false;
    QTest::newRow("a.zdk.bak") << "a.zdk.bak" << ".zdk" << false;
    QTest::newRow("azdk") << "azdk" << ".zdk" << false;
    QTest::newRow("no dot, empty extension") << "azdk" << "" << true;
    QTest::newRow("a dot, empty extension") << "a.zdk" << "" << false;
    QTest::newRow("trailing dot") << "a." << "." << true;
}

void TestPathScan::extensionOfNames()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(bool, listed);

    QTemporaryDir dir;
    // "other.txt" matches none of the extensions in the table, so it must stay out of the list,
    // the count and the size in each row.
    makeTree(dir.path(), {name, "other.txt"});
    TPathScanner scanner = scannerFor(dir.path(), true, false, extension);
    QByteArrayList list;
    scanner.Scan(list);
    QCOMPARE(decoded(list), listed ? QStringList{name} : QStringList{});
    QCOMPARE(scanner.FileCount, listed ? 1 : 0);
    QCOMPARE(scanner.TotalSize, listed ? sizeOfFiles({name}) : 0);
    QCOMPARE(scanner.DirCount, 0);
}

// Opens the path by its exact bytes with the system calls, since QFile takes a QString and the
// name would have to be decoded first. The text for a failed open equals none of the names under
// test, and the buffer is longer than any of them.
QByteArray contentOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "(cannot open)";
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, n < 0 ? 0 : n);
}

void TestPathScan::namesAreTheFolderBytes_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QByteArrayList>("listed");

    // The byte e9 followed by a dot is not valid UTF-8, so this name would not survive being
    // decoded and encoded again.
    QTest::newRow("Latin-1 name") << QByteArrayList{"caf\xe9.zdk", "autre.txt"} << false
                                  << QByteArrayList{"caf\xe9.zdk"};
    // What "caf\xe9" decodes to, encoded again: a different file.
    QTest::newRow("Latin-1 name beside its decoded twin")
        << QByteArrayList{"caf\xe9.zdk", "caf\xef\xbf\xbd.zdk"} << false
        << QByteArrayList{"caf\xe9.zdk", "caf\xef\xbf\xbd.zdk"};
    QTest::newRow("bytes that are no text at all") << QByteArrayList{"\xff\xfe.zdk"} << false
                                                  << QByteArrayList{"\xff\xfe.zdk"};
    QTest::newRow("Latin-1 extension is another extension") << QByteArrayList{"a.zd\xeb"} << false
                                                             << QByteArrayList{};
    // The folder's bytes must come back unchanged in front of the slash; "y.png" is there to be
    // filtered out.
    QTest::newRow("Latin-1 subfolder") << QByteArrayList{"d\xe9j\xe0/x.zdk", "d\xe9j\xe0/y.png"} << true
                                       << QByteArrayList{"d\xe9j\xe0/x.zdk"};
}

void TestPathScan::namesAreTheFolderBytes()
{
    QFETCH(QByteArrayList, files);
    QFETCH(bool, recursive);
    QFETCH(QByteArrayList, listed);

    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, while the folder still exists.
    ByteNamedFiles made(dir.path());
    const QByteArray root = made.root();
    // Each file holds its own name, so that the test can tell which file a
    // listed name opens.
    for (const QByteArray &name : files)
        QVERIFY2(made.make(name, name), name.constData());
    TPathScanner scanner = scannerFor(dir.path(), true, recursive);
    QByteArrayList list;
    scanner.Scan(list);
    std::sort(list.begin(), list.end());
    std::sort(listed.begin(), listed.end());
    QCOMPARE(list, listed);
    // Opening root + name and finding the name inside proves that the listed bytes lead to the
    // right file and not to its twin.
    for (const QByteArray &name : list)
        QCOMPARE(contentOf(root + name), name);
    qint64 size = 0;
    for (const QByteArray &name : listed)
        size += name.size();
    QCOMPARE(scanner.TotalSize, size);
}

void TestPathScan::trees_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("dirCount");

    // "old.zdk/" is a folder whose own name matches the filter, and "empty/" is a folder without
    // files.
    const QStringList sets = {"a.zdk", "b.txt", ".c.zdk", "old.zdk/", "old.zdk/in.zdk", "sub/x.zdk",
                              "sub/y.bmp", "sub/deeper/z.zdk", "empty/"};
    // Without recursion a folder is an entry like any other: "old.zdk" passes the filter by its
    // name, while "sub" and "empty" do not.
    QTest::newRow("flat, filtered") << sets << true << false
                                    << QStringList{".c.zdk", "a.zdk", "old.zdk/"} << 0;
    QTest::newRow("flat, unfiltered") << sets << false << false
                                      << QStringList{".c.zdk", "a.zdk", "b.txt", "empty/", "old.zdk/", "sub/"}
                                      << 0;
    // With recursion folders are read instead of listed. The four are old.zdk, sub, sub/deeper and
    // empty; the root itself is not counted.
    QTest::newRow("recursive, filtered")
        << sets << true << true
        << QStringList{".c.zdk", "a.zdk", "old.zdk/in.zdk", "sub/deeper/z.zdk", "sub/x.zdk"} << 4;
    QTest::newRow("recursive, unfiltered")
        << sets << false << true
        << QStringList{".c.zdk", "a.zdk", "b.txt", "old.zdk/in.zdk", "sub/deeper/z.zdk", "sub/x.zdk",
                       "sub/y.bmp"}
        << 4;
    QTest::newRow("empty folder") << QStringList{} << false << true << QStringList{} << 0;
}

void TestPathScan::trees()
{
    QFETCH(QStringList, tree);
    QFETCH(bool, filter);
    QFETCH(bool, recursive);
    QFETCH(QStringList, listed);
    QFETCH(int, dirCount);

    QTemporaryDir dir;
    makeTree(dir.path(), tree);
    TPathScanner scanner = scannerFor(dir.path(), filter, recursive);
    QByteArrayList list;
    scanner.Scan(list);

    // A folder listed as an entry appears by its bare name.
    QStringList expected;
    for (const QString &path : listed)
        expected << (path.endsWith('/') ? path.chopped(1) : path);
    QCOMPARE(sorted(decoded(list)), sorted(expected));
    QCOMPARE(scanner.DirCount, dirCount);
    // FileCount is the number of entries added to the list, so it includes folders listed by name.
    QCOMPARE(scanner.FileCount, listed.size());
    // A folder listed as an entry adds nothing to the size.
    QCOMPARE(scanner.TotalSize, sizeOfFiles(listed));
}

void TestPathScan::depthFirst()
{
    QTemporaryDir dir;
    makeTree(dir.path(), {"a/1.zdk", "a/2.zdk", "a/c/3.zdk", "a/c/4.zdk", "b/5.zdk", "b/6.zdk",
                          "b/c/7.zdk", "b/c/8.zdk", "9.zdk"});
    TPathScanner scanner = scannerFor(dir.path(), true, true);
    QByteArrayList names;
    scanner.Scan(names);
    const QStringList list = decoded(names);
    QCOMPARE(list.size(), 9);
    // Each subtree's entries come together, where the subtree was met.
    for (const QString folder : {"a/", "b/", "a/c/", "b/c/"}) {
        // indexOf() wants the whole entry to match.
        const QRegularExpression inFolder(QRegularExpression::escape(folder) + QStringLiteral(".*"));
        const qsizetype first = list.indexOf(inFolder);
        const qsizetype last = list.lastIndexOf(inFolder);
        // "a/" and "b/" hold four files each, two of their own and two in "c"; the inner folders
        // hold two. An entry from elsewhere in between would make last - first + 1 larger than
        // that.
        const int size = folder.size() == 2 ? 4 : 2;
        QVERIFY2(first >= 0 && last - first + 1 == size, qPrintable(folder + ": " + list.join(' ')));
    }
}

void TestPathScan::twoScansIntoOneList()
{
    QTemporaryDir first;
    QTemporaryDir second;
    makeTree(first.path(), {"one.zdk", "deep/two.zdk"});
    makeTree(second.path(), {"three.zdk", "four.txt"});

    // Scan adds to the end of the list and must leave alone what is already there.
    QByteArrayList names{"kept"};
    TPathScanner scanner = scannerFor(first.path(), true, true);
    scanner.Scan(names);
    QCOMPARE(names.size(), 3);
    scanner.RootPath = second.path() + '/';
    scanner.Recursive = false;
    scanner.Scan(names);
    const QStringList list = decoded(names);
    QCOMPARE(list.first(), "kept");
    // The first scan's two names may come in either order, but both must stand before those of the
    // second scan.
    QCOMPARE(sorted(list.mid(1, 2)), (QStringList{"deep/two.zdk", "one.zdk"}));
    QCOMPARE(list.mid(3), QStringList{"three.zdk"});
    // The counters describe the latest scan alone: FileCount is 1, not 3, although the list has
    // grown through both.
    QCOMPARE(scanner.DirCount, 0);
    QCOMPARE(scanner.FileCount, 1);
    QCOMPARE(scanner.TotalSize, sizeOfFiles({"three.zdk"}));
}

void TestPathScan::rootsWithNothing_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("missing") << "missing/";
    QTest::newRow("a file") << "file.zdk/";
    QTest::newRow("a file without the slash") << "file.zdk";
    QTest::newRow("empty") << "";
}

void TestPathScan::rootsWithNothing()
{
    QFETCH(QString, root);

    QTemporaryDir dir;
    makeTree(dir.path(), {"file.zdk"});
    TPathScanner scanner;
    // An empty root is passed as it is; dir.filePath("") would name the temporary folder, which
    // does have a matching file.
    scanner.RootPath = root.isEmpty() ? root : dir.filePath(root);
    scanner.Extension = ".zdk";
    scanner.FilterByExtension = true;
    scanner.Recursive = true;
    // Starts the counters at 5 so that the zeros below show that Scan resets them even when there
    // is nothing to read.
    scanner.DirCount = scanner.FileCount = scanner.TotalSize = 5;
    QByteArrayList list{"kept"};
    scanner.Scan(list);
    QCOMPARE(list, QByteArrayList{"kept"});
    QCOMPARE(scanner.DirCount, 0);
    QCOMPARE(scanner.FileCount, 0);
    QCOMPARE(scanner.TotalSize, 0);
}

void TestPathScan::unreadableFolders()
{
    QTemporaryDir dir;
    // QTemporaryDir gives access to its owner alone. The child runs as another user and needs to
    // read and enter the folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther));
    makeTree(dir.path(), {"a.zdk", "locked/b.zdk", "open/c.zdk"});
    QCOMPARE(chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0), 0);

    ScanResult result;
    scanWithoutPrivileges(scannerFor(dir.path(), true, true), result);
    QCOMPARE(sorted(result.list), (QStringList{"a.zdk", "open/c.zdk"}));
    // The locked folder is counted although nothing can be listed from it, and the scan carries on
    // with "open".
    QCOMPARE(result.dirCount, 2);
    QCOMPARE(result.fileCount, 2);

    // The same folder as the root of a scan: it gives an empty list, not a failure.
    ScanResult inside;
    scanWithoutPrivileges(scannerFor(dir.filePath("locked"), true, true), inside);
    QCOMPARE(inside.list, QStringList{});
    QCOMPARE(inside.fileCount, 0);
    // Gives the owner access again, so that the temporary folder can be removed with its contents.
    chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0700);
}

void TestPathScan::linksAreFollowed_data()
{
    QTest::addColumn<QStringList>("links"); // "name>target"
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("dirCount");
    QTest::addColumn<qint64>("totalSize");

    const qint64 x = sizeOfFiles({"a/x.zdk"});
    // The tree has the folders a and a/b, hence 2. A link back to a folder on the way down is
    // neither entered nor counted nor listed.
    QTest::newRow("link to its own folder") << QStringList{"a/self>."} << QStringList{"a/x.zdk"} << 2 << x;
    QTest::newRow("link to the parent") << QStringList{"a/b/parent>.."} << QStringList{"a/x.zdk"} << 2 << x;
    QTest::newRow("link to the root") << QStringList{"a/b/up>../.."} << QStringList{"a/x.zdk"} << 2 << x;
    // The target is not on the way down to the link, so it is read a second time: a, a/b, alias
    // and alias/b make 4, and x.zdk is listed and measured twice.
    QTest::newRow("link to a folder beside")
        << QStringList{"alias>a"} << QStringList{"a/x.zdk", "alias/x.zdk"} << 4 << 2 * x;
    // A link to a file counts with the size of its target, which gives the second x. The dead link
    // is listed by its name and adds no bytes.
    QTest::newRow("links to files") << QStringList{"linked.zdk>a/x.zdk", "dead.zdk>nowhere"}
                                    << QStringList{"a/x.zdk", "dead.zdk", "linked.zdk"} << 2 << 2 * x;
}

void TestPathScan::linksAreFollowed()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, listed);
    QFETCH(int, dirCount);
    QFETCH(qint64, totalSize);

    QTemporaryDir dir;
    makeTree(dir.path(), {"a/x.zdk", "a/b/"});
    for (const QString &link : links) {
        const QStringList nameAndTarget = link.split('>');
        // A relative target is resolved from the folder that holds the link: "a/self" pointing to
        // "." leads to a, and "a/b/up" pointing to "../.." leads to the root.
        QCOMPARE(symlink(QFile::encodeName(nameAndTarget[1]).constData(),
                         QFile::encodeName(dir.filePath(nameAndTarget[0])).constData()),
                 0);
    }

    TPathScanner scanner = scannerFor(dir.path(), true, true);
    QByteArrayList list;
    {
        // Every folder being read holds a descriptor: with few of them, a
        // scan that followed a loop runs out soon instead of running on.
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit few = saved;
        // The minimum lowers the limit to 64 but never raises one that is already lower.
        few.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 64);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &few), 0);
        scanner.Scan(list);
        // Restored before the results are compared, so that neither the rest of this test nor the
        // later ones run short of descriptors.
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
    }
    // Only the scanned list is sorted, so the rows must give their names in sorted order.
    QCOMPARE(sorted(decoded(list)), listed);
    QCOMPARE(scanner.DirCount, dirCount);
    QCOMPARE(scanner.TotalSize, totalSize);
}

void TestPathScan::sizesBeyondFourGigabytes()
{
    QTemporaryDir dir;
    // The conversion comes before the shift, so the shift is done in 64 bits. The size is
    // 5368709123 bytes; cut to 32 bits it would read 1073741827.
    const qint64 huge = (qint64(5) << 30) + 3;
    QFile file(dir.filePath("huge.zdk"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Resizing sets the length without writing the data, so on a file system with sparse files
    // this takes hardly any space.
    if (!file.resize(huge))
        QSKIP("this file system cannot hold a sparse 5 GiB file");
    file.close();
    makeTree(dir.path(), {"small.zdk"});

    TPathScanner scanner = scannerFor(dir.path(), true, false);
    QByteArrayList list;
    scanner.Scan(list);
    QCOMPARE(scanner.TotalSize, huge + sizeOfFiles({"small.zdk"}));
}

void TestPathScan::eventsEveryTenthEntry_data()
{
    QTest::addColumn<int>("rootFiles");
    QTest::addColumn<int>("subFiles");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<int>("calls");

    // Each folder counts its own entries, "." and ".." included; files named
    // "*.txt" are listed only when the filter is off.
    QTest::newRow("9 entries") << 7 << 0 << false << false << 0;
    QTest::newRow("10 entries") << 8 << 0 << false << false << 1;
    // The filter rejects all eight files, yet they count: it is the entries read that matter, not
    // those listed.
    QTest::newRow("10 entries, none listed") << 8 << 0 << true << false << 1;
    QTest::newRow("19 entries") << 17 << 0 << false << false << 1;
    QTest::newRow("20 entries") << 18 << 0 << false << false << 2;
    // The root has 7 files, "sub", "." and "..", which makes 10; the subfolder has 8 files and two
    // dots, again 10. Each gives one call.
    QTest::newRow("10 and 10 entries") << 7 << 8 << false << true << 2;
    // Here 7 and 6 make 13 entries in all, but there is no call, because the count is not carried
    // from one folder to the next.
    QTest::newRow("7 and 6 entries") << 4 << 4 << false << true << 0;
    // "sub" is the tenth entry of the root and brings the one call; its own files are never read.
    QTest::newRow("subfolder not read") << 7 << 8 << false << false << 1;
}

void TestPathScan::eventsEveryTenthEntry()
{
    QFETCH(int, rootFiles);
    QFETCH(int, subFiles);
    QFETCH(bool, filter);
    QFETCH(bool, recursive);
    QFETCH(int, calls);

    QTemporaryDir dir;
    QStringList tree;
    for (int i = 0; i < rootFiles; ++i)
        tree << QStringLiteral("r%1.txt").arg(i);
    for (int i = 0; i < subFiles; ++i)
        tree << QStringLiteral("sub/s%1.txt").arg(i);
    makeTree(dir.path(), tree);

    TPathScanner scanner = scannerFor(dir.path(), filter, recursive);
    int seen = 0;
    // Replaces the default, so the calls are counted and no events run.
    scanner.ProcessEvents = [&] { ++seen; };
    QByteArrayList list;
    scanner.Scan(list);
    QCOMPARE(seen, calls);
}

void TestPathScan::defaultLetsPendingEventsThrough_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("10 entries") << 8 << true;
    QTest::newRow("9 entries") << 7 << false;
}

void TestPathScan::defaultLetsPendingEventsThrough()
{
    QFETCH(int, files);
    QFETCH(bool, delivered);

    QTemporaryDir dir;
    QStringList tree;
    for (int i = 0; i < files; ++i)
        tree << QStringLiteral("f%1.zdk").arg(i);
    makeTree(dir.path(), tree);

    bool ran = false;
    QObject context;
    // A timer of 0 ms fires when events are next processed, and between here and the check only
    // the scan can do that. If it does not fire, destroying context cancels it, so the lambda
    // cannot run after ran is gone.
    QTimer::singleShot(0, &context, [&] { ran = true; });
    TPathScanner scanner = scannerFor(dir.path(), true, false);
    QByteArrayList list;
    scanner.Scan(list);
    QCOMPARE(ran, delivered);
    // All files are listed in both rows, whether or not events ran during the scan.
    QCOMPARE(list.size(), files);
}

// Provides a QCoreApplication, which the timer test needs for its events, without requiring a
// display.
QTEST_GUILESS_MAIN(TestPathScan)
#include "tst_pathscan.moc"
