/*
 * Checks how card set files are written and read back, down to single bytes, by running good,
 * damaged and forged sets through the library and comparing what comes out. Most bad inputs start
 * from one valid set made by the library's own writer, in which a test then alters a byte, an
 * entry or a whole picture. Callers' slots and name are filled beforehand with recognisable
 * values, so a failed load can be shown to have left the slots alone. Errors raised by the readers
 * are folded into one enumeration, which lets tables of rows state the expected ending. Special
 * devices count or restrict reads, and each test row works in a fresh temporary directory.
 */
#include "cardsetbytes.h"
#include "craftedpictures.h"
#include "fixtures.h"
#include "outcomes.h"
#include "zdkapi.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The first two values stand for a call that returned true or false, the other four for the
// exception it raised. Refused therefore means the reader quietly said no, while the error values
// mean it threw.
enum class Outcome { Loaded, Refused, OpenError, ReadError, RangeError, DecodeError };
// Lets the enumeration serve as the type of a test table column. The macro has to stand at global
// scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Some rows pass this through toLatin1() to build a file by hand, so it must stay within Latin-1:
// a character such as € would turn into a question mark there and the names would no longer match.
const QString SetName = QStringLiteral("Jeu d'essai");
// Put in the caller's name variable before a call. It differs from the names stored in the files
// here, so finding it afterwards shows that the reader did not touch the variable.
const QString NameBefore = QStringLiteral("avant");
// The pictures a caller holds before a load: seeds 100..109, so they can be
// told apart from the file's own (seeds 0..9).
constexpr int SeedsBefore = 100;

// One seed for each slot, in slot order: seedRange(100) gives 100, 101, up to 109. The position in
// the list is the slot and the value is the picture expected there.
QList<int> seedRange(int first)
{
    QList<int> seeds;
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        seeds << first + s;
    return seeds;
}

// Expected slots after a load that failed or was refused: what the caller put there, slot for
// slot.
const QList<int> Unchanged = seedRange(SeedsBefore);
const QList<int> FromFile = seedRange(0);

using crafted::entryPos;
using crafted::magic;
using crafted::nameField;

// Produces the bytes of a set with the library's own writer. A mistake shared by writer and reader
// would thus go unseen in tests built on it, which is why writtenBytesFollowTheLayout checks the
// result against literal positions.
QByteArray setBytes(const TCardImages &images, const QString &name)
{
    return crafted::writtenByLibrary(images, name, QStringLiteral("mémoire"));
}

// The set is built once and kept. QByteArray shares its data until someone writes to it, so
// callers may alter the copy they get without spoiling the one the next caller receives.
QByteArray validSet()
{
    static const QByteArray bytes = setBytes(fixtures::distinctCardImages(0), SetName);
    return bytes;
}

TCardsSetEntry entryOf(const QByteArray &file, int e)
{
    return decodeCardsSetEntry(file.constData() + entryPos(file, e));
}

// Overwrites the entry with the same number of bytes, so the file keeps its length and the other
// entries and pictures stay where they are.
void setEntry(QByteArray &file, int e, const TCardsSetEntry &entry)
{
    file.replace(entryPos(file, e), CARDS_SET_ENTRY_SIZE, encodeCardsSetEntry(entry));
}

// Applies one alteration to a copy of the valid set, so a row differs from a loadable file by just
// the damage it names.
QByteArray changed(const std::function<void(QByteArray &)> &change)
{
    QByteArray file = validSet();
    change(file);
    return file;
}

// Decodes entry e, lets the callback alter it and encodes it back. The file size is handed over as
// well, because a row that aims just past the end has to compute its offset from it.
QByteArray withEntry(int e, const std::function<void(TCardsSetEntry &, qsizetype fileSize)> &change)
{
    return changed([&](QByteArray &file) {
        TCardsSetEntry entry = entryOf(file, e);
        change(entry, file.size());
        setEntry(file, e, entry);
    });
}

// Cuts each picture's encoded bytes out of the valid set by its entry. The writer lists slot e in
// entry e, so the list is in slot order and its items can be replaced before a set is assembled
// again.
QList<QByteArray> filePictures()
{
    const QByteArray file = validSet();
    QList<QByteArray> pictures;
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        const TCardsSetEntry entry = entryOf(file, e);
        pictures << file.mid(entry.Offset, entry.Size);
    }
    return pictures;
}

// Header, `gap` bytes, then a trailer with the given entries.
QByteArray bareSet(int gap, const QByteArray &name, const QList<TCardsSetEntry> &entries)
{
    QByteArray file = crafted::bareSet(QByteArray(gap, '\0'), name);
    for (int e = 0; e < entries.size(); ++e)
        setEntry(file, e, entries[e]);
    return file;
}

struct Result {
    Outcome outcome;
    QString message;
};

// Runs the call and turns its ending into an Outcome, keeping the error text so that a test can
// also look at the message. outcomes::of reports the ending as a string, which is looked up in the
// table of kinds.
Result outcomeOf(const std::function<bool()> &call)
{
    static const QHash<QString, Outcome> byKind = {
        {QStringLiteral("true"), Outcome::Loaded},           {QStringLiteral("false"), Outcome::Refused},
        {QStringLiteral("EFOpenError"), Outcome::OpenError}, {QStringLiteral("EReadError"), Outcome::ReadError},
        {QStringLiteral("ERangeError"), Outcome::RangeError}, {QStringLiteral("EDecodeError"), Outcome::DecodeError},
    };
    const outcomes::Outcome result = outcomes::of(call);
    // No reader may raise any other error: let it fail the test as it would
    // have unclassified.
    if (!byKind.contains(result.kind))
        throw std::runtime_error(qPrintable(result.kind + QStringLiteral(": ") + result.message));
    return {byKind.value(result.kind), result.message};
}

// A Unix socket in the file system: it exists, is no folder, and open()
// refuses it even for root, unlike a file without read permission.
bool makeSocketFile(const QString &path)
{
    // bind() takes the path in the file system's encoding, which may need more bytes than the
    // string has characters, so the length test below has to be made on the encoded form.
    const QByteArray native = QFile::encodeName(path);
    // Zeroed at the start, so the path copied in below is followed by a null byte. The test on the
    // length keeps at least one byte free for it: a path exactly as long as sun_path is turned
    // down.
    sockaddr_un address{};
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind() is what creates the file. Closing the descriptor afterwards does not remove it, so
    // the path remains a socket that nobody listens on until the temporary directory is deleted.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Fills the cards with random pixels, which hardly compress, so the encoded pictures are long. The
// generator is seeded, so the same seed gives the same pixels on each run.
TCardImages noisyCardImages(unsigned seed)
{
    std::mt19937 random(seed);
    TCardImages images;
    for (TPNGObject &picture : images) {
        QImage pixels(cardWidth, cardHeight, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            // Format_RGB32 expects the top byte of each pixel to be 0xFF, so the random value
            // supplies only the lower 24 bits.
            auto *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
        picture.assignPixels(pixels);
    }
    return images;
}

// Records the largest read the reader asks of it: a forged Size must never
// turn into a request (and so an allocation) beyond what the device holds.
class WatchedBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    // Holds the size asked for, not the size delivered: a request for 4 GB from a 200-byte buffer
    // would return little but still show up here.
    qint64 largestRequest = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Recorded before the base class cuts the request down to what the buffer holds.
        largestRequest = qMax(largestRequest, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};

// A file of any size that costs no memory: zeros but where pieces were put.
// It counts the bytes the reader took and the largest read it asked for.
class SparseDevice : public QIODevice {
public:
    // The size is just a number. The reader learns it through size() and can seek to the trailer
    // near the end although no such data exists in memory.
    explicit SparseDevice(qint64 size) : m_size(size) {}
    // Pieces may overlap: readData copies them in the order they were put, so a later piece covers
    // an earlier one. What must stay intact, such as the magic and the trailer, has to be put
    // last.
    void put(qint64 at, const QByteArray &bytes) { m_pieces.append({at, bytes}); }
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return false; }
    qint64 totalRead = 0;
    qint64 largestRequest = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        largestRequest = qMax(largestRequest, maxSize);
        const qint64 from = pos();
        // At or past the end the bound gives 0, so nothing is copied and the read reports zero
        // bytes rather than a negative length.
        const qint64 length = qBound<qint64>(0, m_size - from, maxSize);
        // The zeros must come before the pieces, which are then laid over them. Bytes that no
        // piece covers would otherwise keep whatever the caller's buffer held.
        std::memset(data, 0, size_t(length));
        for (const auto &[at, bytes] : m_pieces) {
            // Finds the part of the piece that falls within this read. For a piece of 50 bytes at
            // 100 and a read of 100 bytes from 120, start is 120 and end is 150: 30 bytes are
            // copied from position 20 of the piece to the start of data. Without overlap start is
            // not below end and the piece is skipped.
            const qint64 start = qMax(from, at);
            const qint64 end = qMin(from + length, at + bytes.size());
            if (start < end)
                std::memcpy(data + (start - from), bytes.constData() + (start - at), size_t(end - start));
        }
        totalRead += length;
        return length;
    }
    // QIODevice leaves this pure virtual, so it has to exist. It reports an error because the
    // device serves reading alone.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
    QList<std::pair<qint64, QByteArray>> m_pieces;
};

// A pipe, a socket or a device as Qt presents it: no size, no seeking.
class SequentialBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

// A failed QVERIFY2 returns from this helper, not from the test that called it. A caller that must
// stop has to ask QTest::currentTestFailed(), as placeInput does.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(fixtures::writeFile(path, bytes), qPrintable(path));
}

// What `place` names goes to `path`: the bytes as a file, or a folder, to a device, or links in a loop.
void placeNonSocket(const QString &place, const QString &path, const QByteArray &bytes)
{
    if (place == QLatin1String("file")) {
        writeFile(path, bytes);
    } else if (place == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (place == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (place.startsWith(QLatin1String("/dev/"))) {
        QVERIFY(QFile::link(place, path));
    } else if (place == QLatin1String("loop")) {
        // Each link names the other, so following either one never ends at a file and the system
        // gives up with an error.
        QVERIFY(QFile::link(path + QStringLiteral(".b"), path));
        QVERIFY(QFile::link(path, path + QStringLiteral(".b")));
    }
}

// As placeNonSocket, or a socket; false when the test cannot go on, failed
// or skipped.
bool placeInput(const QString &place, const QString &path, const QByteArray &bytes)
{
    if (place != QLatin1String("socket")) {
        // The checks in the helper can only end the helper itself, so the recorded state of the
        // test tells whether setting up worked.
        placeNonSocket(place, path, bytes);
        return !QTest::currentTestFailed();
    }
    if (makeSocketFile(path))
        return true;
    // Called as a function because the QSKIP macro ends in a bare return, which does not compile
    // in a function that returns bool. It marks the test as skipped, and the false below tells the
    // caller to leave.
    QTest::qSkip("no Unix socket can be made here (temporary path too long?)", __FILE__, __LINE__);
    return false;
}

// Draws the expected picture again from its seed and compares pixels, so it does not matter how
// the PNG was encoded. QFAIL leaves only this helper: the failure is recorded, but the calling
// test runs on.
void compareSlots(const TCardImages &images, const QList<int> &seeds)
{
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
        const QImage want = fixtures::cardPicture(seeds[s]);
        if (images[s].image() != want)
            QFAIL(qPrintable(QStringLiteral("slot %1 does not hold picture %2").arg(s).arg(seeds[s])));
    }
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. init() is special: it runs before each row, not once for the class.
class TestCardsSetFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void writtenBytesFollowTheLayout_data();
    void writtenBytesFollowTheLayout();
    void resavedSetIsByteIdentical();

    void loadCraftedFile_data();
    void loadCraftedFile();
    // Both readers are tried on the same rows, so a new crafted file is checked against both
    // without being listed twice.
    void readNameOfCraftedFile_data() { loadCraftedFile_data(); }
    void readNameOfCraftedFile();

    void forgedSizeNeverReservesMemory_data();
    void forgedSizeNeverReservesMemory();
    void readsStayBoundedWhateverTheFileSize_data();
    void readsStayBoundedWhateverTheFileSize();
    void repeatedRangesShareOnePicture_data();
    void repeatedRangesShareOnePicture();
    void stallingSetsLoadAtOnce_data();
    void stallingSetsLoadAtOnce();
    void sequentialDeviceHoldsNoSet();

    void saveRefusesEmptySlot_data();
    void saveRefusesEmptySlot();
    void saveRefusesPictureNoReaderTakes();
    void saveReplacesExistingFile();
    void saveFailures_data();
    void saveFailures();
    void writeToFailingDevice();
    void freedSlotsAreEmpty();

private:
    // Owns the directory of the current row. Replacing it deletes the previous one with its
    // contents, so rows can reuse file names without meeting leftovers.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCardsSetFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCardsSetFile::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QString name31 = QStringLiteral("Les animaux de la ferme, tome 2");
    // Guards the literal itself: were it not exactly as long as the limit, the rows at the limit
    // and beyond it would test something else.
    QCOMPARE(name31.size(), CARDS_SET_NAME_MAX);
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character") << QStringLiteral("A") << QStringLiteral("A");
    QTest::newRow("31 characters") << name31 << name31;
    // The euro sign exists in Windows-1252 but not in Latin-1, so this row fails if names are
    // converted as plain Latin-1.
    QTest::newRow("accents") << QStringLiteral("é è à ç œ €") << QStringLiteral("é è à ç œ €");
    QTest::newRow("40 characters read back as 31")
        << name31 + QStringLiteral("123456789") << name31;
}

void TestCardsSetFile::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const QString path = m_dir->filePath(QStringLiteral("set.zdk"));
    QVERIFY(SaveCardsSet(path, fixtures::distinctCardImages(0), name));

    // The slots start with pictures other than those in the file, so a slot that the load forgot
    // would show its old picture.
    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString loadedName = NameBefore;
    QVERIFY(LoadCardsSet(path, images, loadedName));
    QCOMPARE(loadedName, expected);
    compareSlots(images, FromFile);

    QString readName = NameBefore;
    QVERIFY(ReadCardsSetName(path, readName));
    QCOMPARE(readName, expected);
}

void TestCardsSetFile::writtenBytesFollowTheLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");

    // The second argument of nameField is the length byte, here 14 for 14 characters at one byte
    // each. The letter after \xE9 is written as \x65 because a hex escape swallows all hex digits
    // that follow, and a plain e would be taken as part of it.
    QTest::newRow("accents in Windows-1252")
        << QStringLiteral("Crème brûlée €") << nameField("Cr\xE8me br\xFBl\xE9\x65 \x80", 14);
    // The alphabet's 26 capitals and the letters a to e make 31. The length byte must say 31 too,
    // not the 40 of the name that was passed in.
    QTest::newRow("40 characters cut to 31")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn")
        << nameField("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", 31);
    QTest::newRow("empty") << QString() << nameField({}, 0);
}

void TestCardsSetFile::writtenBytesFollowTheLayout()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);

    // Pictures of unequal lengths, so that every offset is different.
    const TCardImages images = noisyCardImages(7);
    const QByteArray file = setBytes(images, name);

    qsizetype pictureBytes = 0;
    for (const TPNGObject &picture : images)
        pictureBytes += picture.encoded().size();
    // Eight bytes of header, the pictures without any gap, and a trailer of 8 for the magic, 32
    // for the name and 10 x 12 for the entries, which makes 160. The plain numbers are deliberate
    // in effect: a changed constant in the library cannot change them along with it.
    QCOMPARE(file.size(), 8 + pictureBytes + 160);
    // The magic spelled out, not CardsSetMagic: files already written must
    // keep reading whatever the constant says.
    QCOMPARE(file.left(8), QByteArray("ZDK\0\0\0\0\0", 8));

    const char *trailer = file.constData() + file.size() - 160;
    QCOMPARE(QByteArray(trailer, 8), QByteArray("ZDK\0\0\0\0\0", 8));
    QCOMPARE(QByteArray(trailer + 8, 32), field);

    // Grows by each picture's length, so every entry must point exactly where the previous picture
    // ended, starting right behind the header.
    quint32 offset = 8;
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        const char *entry = trailer + 40 + 12 * e;
        const QByteArray picture = images[e].encoded();
        QCOMPARE(int(static_cast<unsigned char>(entry[0])), e);
        // The three bytes between index and size are part of the format and must be zero, so equal
        // sets give equal files.
        QCOMPARE(QByteArray(entry + 1, 3), QByteArray(3, '\0'));
        QCOMPARE(qFromLittleEndian<quint32>(entry + 4), quint32(picture.size()));
        QCOMPARE(qFromLittleEndian<quint32>(entry + 8), offset);
        QCOMPARE(file.mid(offset, picture.size()), picture);
        offset += quint32(picture.size());
    }
}

// Holds only if a load followed by a save gives back the same PNG bytes, either because they are
// kept or because encoding them again yields the same. Noise makes any difference in the encoding
// likely to show.
void TestCardsSetFile::resavedSetIsByteIdentical()
{
    const QString first = m_dir->filePath(QStringLiteral("first.zdk"));
    const QString second = m_dir->filePath(QStringLiteral("second.zdk"));
    QVERIFY(SaveCardsSet(first, noisyCardImages(3), QStringLiteral("Été")));

    TCardImages images;
    CreateCardImages(images);
    QString name;
    QVERIFY(LoadCardsSet(first, images, name));
    QVERIFY(SaveCardsSet(second, images, name));
    QCOMPARE(fixtures::fileBytes(second), fixtures::fileBytes(first));
}

// Rows fall into groups by how far a load gets. A null name means the reader stopped before
// delivering one. A failing row with a name means the trailer was accepted and an entry or a
// picture then failed, in which case the name has changed but the slots have not.
void TestCardsSetFile::loadCraftedFile_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("name"); // null: the caller's name stays
    QTest::addColumn<QList<int>>("seeds");

    const QString file = QStringLiteral("file");
    const QString none; // the load delivers no name
    QList<int> reversed = FromFile;
    std::reverse(reversed.begin(), reversed.end());

    QTest::newRow("valid") << file << validSet() << Outcome::Loaded << SetName << FromFile;
    QTest::newRow("pictures stored in reverse")
        << file << crafted::assembleSet(filePictures(), SetName.toLatin1(), reversed) << Outcome::Loaded
        << SetName << FromFile;
    // The 120 bytes of the ten entries are copied first, since the loop overwrites them: entry 0
    // receives the old entry 9, entry 1 the old entry 8. The pictures still land in their slots,
    // because the Index within an entry decides and not its position.
    QTest::newRow("entries listed in reverse") << file << changed([](QByteArray &f) {
        const QByteArray entries = f.right(120);
        for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
            f.replace(entryPos(f, e), 12, entries.mid(12 * (9 - e), 12));
    }) << Outcome::Loaded << SetName << FromFile;
    // Entries 3 and 5 both name slot 3, and the later one leaves picture 5 there. No entry names
    // slot 5 any more, so it keeps the caller's picture 105.
    QTest::newRow("later duplicate wins, unnamed slot kept")
        << file << withEntry(5, [](TCardsSetEntry &e, qsizetype) { e.Index = 3; })
        << Outcome::Loaded << SetName << QList<int>{0, 1, 2, 5, 4, 105, 6, 7, 8, 9};
    // The mirror case: entry 1 puts picture 1 into slot 8, entry 8 then replaces it with picture
    // 8, and slot 1 keeps 101.
    QTest::newRow("earlier duplicate loses")
        << file << withEntry(1, [](TCardsSetEntry &e, qsizetype) { e.Index = 8; })
        << Outcome::Loaded << SetName << QList<int>{0, 101, 2, 3, 4, 5, 6, 7, 8, 9};
    // The name field starts 152 bytes before the end, behind the trailer's 8 bytes of magic. It
    // has room for 31 characters, so a length byte above that must be cut to 31 or the reader
    // would run into the first entry.
    QTest::newRow("name length byte 32")
        << file << changed([](QByteArray &f) {
               f.replace(f.size() - 152, 32, nameField(QByteArray(31, 'n'), 32));
           })
        << Outcome::Loaded << QString(31, QLatin1Char('n')) << FromFile;
    QTest::newRow("name length byte 255")
        << file << changed([](QByteArray &f) {
               f.replace(f.size() - 152, 32, nameField(QByteArray(31, 'n'), 255));
           })
        << Outcome::Loaded << QString(31, QLatin1Char('n')) << FromFile;

    QTest::newRow("bad header magic")
        << file << changed([](QByteArray &f) { f[1] = 'X'; }) << Outcome::Refused << none
        << Unchanged;
    // The magic is compared over its full eight bytes: changing the last zero is enough to have
    // the file refused.
    QTest::newRow("header magic padding differs")
        << file << changed([](QByteArray &f) { f[7] = 1; }) << Outcome::Refused << none
        << Unchanged;
    QTest::newRow("bad trailer magic")
        << file << changed([](QByteArray &f) { f[f.size() - 160] = 'z'; }) << Outcome::Refused
        << none << Unchanged;
    QTest::newRow("trailer magic padding differs")
        << file << changed([](QByteArray &f) { f[f.size() - 153] = 1; }) << Outcome::Refused
        << none << Unchanged;
    QTest::newRow("100 bytes starting with the magic")
        << file << magic() + QByteArray(92, '\0') << Outcome::Refused << none << Unchanged;
    // A whole trailer would fit, but a set needs at least 8 + 160 = 168 bytes, so that header and
    // trailer do not share any.
    QTest::newRow("160 bytes: trailer would overlap the header")
        << file << magic() + QByteArray(152, '\0') << Outcome::Refused << none << Unchanged;
    QTest::newRow("missing file") << QStringLiteral("missing") << QByteArray() << Outcome::Refused
                                  << none << Unchanged;
    QTest::newRow("folder") << QStringLiteral("folder") << QByteArray() << Outcome::Refused << none
                            << Unchanged;

    // Too short even for the eight bytes of magic, which counts as a failed read. The rows of 100
    // and 160 bytes above do hold the magic and are refused without an exception.
    QTest::newRow("empty file") << file << QByteArray() << Outcome::ReadError << none << Unchanged;
    QTest::newRow("5-byte file") << file << magic().left(5) << Outcome::ReadError << none
                                 << Unchanged;
    QTest::newRow("cannot be opened: links in a loop")
        << QStringLiteral("loop") << QByteArray() << Outcome::OpenError << none << Unchanged;
    QTest::newRow("socket") << QStringLiteral("socket") << QByteArray() << Outcome::Refused << none
                            << Unchanged;
    // Opening a FIFO for reading normally waits until someone opens it for writing. A reader that
    // opened the path before looking at what it is would hang here instead of failing.
    QTest::newRow("FIFO without a writer")
        << QStringLiteral("fifo") << QByteArray() << Outcome::Refused << none << Unchanged;
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("/dev/zero") << QByteArray() << Outcome::Refused << none << Unchanged;
    QTest::newRow("link to /dev/null")
        << QStringLiteral("/dev/null") << QByteArray() << Outcome::Refused << none << Unchanged;

    // Offset plus Size comes to the file size plus one, the smallest overrun there is.
    QTest::newRow("data one byte past the end")
        << file << withEntry(3, [](TCardsSetEntry &e, qsizetype size) {
               e.Offset = quint32(size) - e.Size + 1;
           })
        << Outcome::ReadError << SetName << Unchanged;
    // The true sum is 4 GiB + 16, but in 32 bits it comes to 0x10, which looks well inside the
    // file. The check on the end has to be made in a wider type.
    QTest::newRow("offset plus size wraps at 32 bits")
        << file << withEntry(3, [](TCardsSetEntry &e, qsizetype) {
               e.Offset = 0xFFFFFFF0u;
               e.Size = 0x20;
           })
        << Outcome::ReadError << SetName << Unchanged;
    TCardsSetEntry huge;
    huge.Offset = 8;
    huge.Size = 0xFFFFFFF0u;
    QTest::newRow("200-byte file claiming 4 GB")
        << file << bareSet(32, "Petit", {huge}) << Outcome::ReadError << QStringLiteral("Petit")
        << Unchanged;
    QTest::newRow("index 10")
        << file << withEntry(4, [](TCardsSetEntry &e, qsizetype) { e.Index = 10; })
        << Outcome::RangeError << SetName << Unchanged;
    // The nine entries before it are good, yet no slot may change: the pictures must reach the
    // caller only after the last entry has passed.
    QTest::newRow("index 255 in the last entry")
        << file << withEntry(9, [](TCardsSetEntry &e, qsizetype) { e.Index = 255; })
        << Outcome::RangeError << SetName << Unchanged;
    QTest::newRow("size 0") << file << withEntry(2, [](TCardsSetEntry &e, qsizetype) { e.Size = 0; })
                            << Outcome::DecodeError << SetName << Unchanged;
    // With offset 0 the range lies within the file but begins with the set's own magic instead of
    // a PNG signature.
    QTest::newRow("data that is no PNG")
        << file << withEntry(6, [](TCardsSetEntry &e, qsizetype) { e.Offset = 0; })
        << Outcome::DecodeError << SetName << Unchanged;
    // At four bytes a pixel this picture would take 14.4 GB, so it has to be turned down on the
    // dimensions in its header, before memory for the pixels is reserved.
    QList<QByteArray> giant = filePictures();
    giant[6] = crafted::pngClaiming(QSize(60000, 60000));
    QTest::newRow("PNG header claiming 60000 x 60000")
        << file << crafted::assembleSet(giant, SetName.toLatin1(), FromFile) << Outcome::DecodeError
        << SetName << Unchanged;
    // The zeros follow a complete PNG, so the picture itself would decode. Adding the whole limit
    // puts the entry over it however short the picture is, and the size alone must lead to the
    // error.
    QList<QByteArray> oversized = filePictures();
    oversized[2] += QByteArray(int(maxCardsSetEntrySize), '\0');
    QTest::newRow("entry larger than any card")
        << file << crafted::assembleSet(oversized, SetName.toLatin1(), FromFile) << Outcome::RangeError
        << SetName << Unchanged;
    QTest::newRow("smallest set: header and trailer only")
        << file << bareSet(0, "Min", {}) << Outcome::DecodeError << QStringLiteral("Min")
        << Unchanged;
}

void TestCardsSetFile::loadCraftedFile()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, name);
    QFETCH(QList<int>, seeds);

    const QString path = m_dir->filePath(QStringLiteral("crafted.zdk"));
    if (!placeInput(place, path, bytes))
        return;

    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString loadedName = NameBefore;
    const Result result = outcomeOf([&] { return LoadCardsSet(path, images, loadedName); });
    QCOMPARE(result.outcome, outcome);
    // Errors that are raised must name the file, since the path is how a user can tell which set
    // was at fault. A plain refusal carries no message to check.
    if (outcome != Outcome::Loaded && outcome != Outcome::Refused)
        QVERIFY2(result.message.contains(path), qPrintable(result.message));
    QCOMPARE(loadedName, name.isNull() ? NameBefore : name);
    compareSlots(images, seeds);
}

void TestCardsSetFile::readNameOfCraftedFile()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, bytes);
    QFETCH(Outcome, outcome);
    QFETCH(QString, name);

    const QString path = m_dir->filePath(QStringLiteral("crafted.zdk"));
    if (!placeInput(place, path, bytes))
        return;

    // The name reader stops at the name: whatever lies in the entries and
    // pictures does not concern it.
    QString readName = NameBefore;
    const Result result = outcomeOf([&] { return ReadCardsSetName(path, readName); });
    // A row that has a name counts as a success here even if loading it fails: the row with index
    // 10 expects a range error from LoadCardsSet but Loaded from this reader.
    QCOMPARE(result.outcome, name.isNull() ? outcome : Outcome::Loaded);
    QCOMPARE(readName, name.isNull() ? NameBefore : name);
}

void TestCardsSetFile::forgedSizeNeverReservesMemory_data()
{
    QTest::addColumn<QByteArray>("bytes");

    TCardsSetEntry huge;
    huge.Offset = 8;
    huge.Size = 0xFFFFFFF0u;
    QTest::newRow("200-byte file claiming 4 GB") << bareSet(32, "Petit", {huge});
    // 0x20 + 0xFFFFFFF0 wraps to 0x10 in 32 bits, while the first row's 8 + 0xFFFFFFF0 does not
    // wrap. Together they cover both ways of claiming too much.
    TCardsSetEntry wrapping;
    wrapping.Offset = 0x20;
    wrapping.Size = 0xFFFFFFF0u;
    QTest::newRow("offset plus size wraps at 32 bits") << bareSet(32, "Petit", {wrapping});
}

void TestCardsSetFile::forgedSizeNeverReservesMemory()
{
    QFETCH(QByteArray, bytes);

    WatchedBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString name = NameBefore;
    QVERIFY_THROWS_EXCEPTION(EReadError,
                             readCardsSet(device, images, name, QStringLiteral("forgé")));
    // The exception alone would not show that memory was spared, since a reader might reserve 4 GB
    // and only then notice the short read. The largest request must stay within the file's 200
    // bytes.
    QVERIFY2(device.largestRequest <= bytes.size(),
             qPrintable(QString::number(device.largestRequest)));
    compareSlots(images, Unchanged);
}

void TestCardsSetFile::readsStayBoundedWhateverTheFileSize_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QList<qint64>>("offsets"); // entry e's Offset; a picture lies at each
    QTest::addColumn<QList<qint64>>("sizes");   // entry e's Size
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<qint64>("mostRead");       // bytes the reader may take in all

    constexpr qint64 MB = 1024 * 1024;
    // Header and trailer are read whatever the entries say, so each row's allowance starts from
    // this sum.
    constexpr qint64 ends = CARDS_SET_HEADER_SIZE + CARDS_SET_TRAILER_SIZE;
    const auto tenTimes = [](qint64 value) { return QList<qint64>(CARD_IMAGE_COUNT, value); };
    QList<qint64> spread;
    // Starts lie 20 MB apart, the last at 180 MB + 8, so ranges of the largest allowed size
    // neither touch each other nor reach the end of the 300 MB file.
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        spread << 8 + e * 20 * MB;

    // The allowance covers the range once, so reading it again for each of the ten entries would
    // break the test.
    QTest::newRow("300 MB, ten entries naming one 900 KB range")
        << 300 * MB << tenTimes(8) << tenTimes(900 * 1024) << Outcome::Loaded << ends + 900 * 1024;
    QTest::newRow("300 MB, ten distinct ranges of the largest size")
        << 300 * MB << spread << tenTimes(maxCardsSetEntrySize) << Outcome::Loaded
        << ends + 10 * qint64(maxCardsSetEntrySize);
    // The range of 290 MB lies within the file, so the end of the file cannot be what rejects it.
    // The limit on an entry's size must do so before any picture byte is read.
    QList<qint64> firstHuge = tenTimes(1000);
    firstHuge[0] = 290 * MB;
    QTest::newRow("300 MB, one entry of 290 MB")
        << 300 * MB << tenTimes(8) << firstHuge << Outcome::RangeError << ends;
    // The allowance lets the nine good ranges be read before the tenth is refused, but none of the
    // tenth.
    QList<qint64> lastOver = tenTimes(1000);
    lastOver[9] = maxCardsSetEntrySize + 1;
    QTest::newRow("300 MB, last entry one byte over the limit")
        << 300 * MB << spread << lastOver << Outcome::RangeError << ends + 9 * 1000;
    // The range ends at 4 GiB + 3840, beyond the file's 4 GiB + 1024. In 32 bits the end would
    // come out as 3840 and seem to fit.
    QTest::newRow("4 GiB + 1 KB, entry ending past 4 GiB")
        << (qint64(1) << 32) + 1024 << tenTimes(0xFFFFFF00) << tenTimes(0x1000) << Outcome::ReadError
        << ends;
}

void TestCardsSetFile::readsStayBoundedWhateverTheFileSize()
{
    QFETCH(qint64, fileSize);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QList<qint64>, sizes);
    QFETCH(Outcome, outcome);
    QFETCH(qint64, mostRead);

    SparseDevice device(fileSize);
    const QByteArray picture = fixtures::distinctCardImages(0)[0].encoded();
    QByteArray trailer = magic() + nameField("Grand", 5);
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
        TCardsSetEntry entry;
        entry.Index = quint8(e);
        entry.Offset = quint32(offsets[e]);
        entry.Size = quint32(sizes[e]);
        trailer += encodeCardsSetEntry(entry);
        // A picture that would stick out past the end is left out, because readData never delivers
        // bytes beyond the size anyway.
        if (offsets[e] + picture.size() <= fileSize)
            device.put(offsets[e], picture);
    }
    // Put after the pictures, so that header and trailer win wherever a picture overlaps them.
    device.put(0, magic());
    device.put(fileSize - CARDS_SET_TRAILER_SIZE, trailer);
    // Without Unbuffered, QIODevice would read ahead in blocks of its own, and the counts would
    // measure its buffer instead of the reader's requests.
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));

    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString name = NameBefore;
    QCOMPARE(outcomeOf([&] { return readCardsSet(device, images, name, QStringLiteral("grand")); }).outcome,
             outcome);
    QVERIFY2(device.totalRead <= mostRead,
             qPrintable(QStringLiteral("%1 bytes read").arg(device.totalRead)));
    QVERIFY(device.largestRequest <= qint64(maxCardsSetEntrySize));
}

void TestCardsSetFile::repeatedRangesShareOnePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("groups"); // slots with equal numbers share one picture

    // Each entry becomes a copy of entry 0 with only its own Index restored, so ten slots name the
    // same bytes.
    QTest::newRow("ten entries, one range") << changed([](QByteArray &f) {
        const TCardsSetEntry first = entryOf(f, 0);
        for (int e = 1; e < CARD_IMAGE_COUNT; ++e) {
            TCardsSetEntry entry = first;
            entry.Index = quint8(e);
            setEntry(f, e, entry);
        }
    }) << QList<int>(CARD_IMAGE_COUNT, 0);
    // Odd entries take the range of picture 9 and even ones that of picture 0. Entries 0 and 9
    // keep their own, which fits the same pattern.
    QTest::newRow("two ranges, five entries each") << changed([](QByteArray &f) {
        const TCardsSetEntry first = entryOf(f, 0);
        const TCardsSetEntry last = entryOf(f, 9);
        for (int e = 1; e < 9; ++e) {
            TCardsSetEntry entry = e % 2 ? last : first;
            entry.Index = quint8(e);
            setEntry(f, e, entry);
        }
    }) << QList<int>{0, 9, 0, 9, 0, 9, 0, 9, 0, 9};
    // The bytes after IEND are no part of a picture: streams that differ
    // only there are one picture.
    QTest::newRow("same offset, one byte more") << changed([](QByteArray &f) {
        TCardsSetEntry entry = entryOf(f, 0);
        entry.Index = 1;
        entry.Size += 1;
        setEntry(f, 1, entry);
    }) << QList<int>{0, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    // Sizes grow by 1 to 9 bytes from a common offset, so no two ranges are equal although the PNG
    // within them is. A reader that compared only offset and size would decode it ten times.
    QTest::newRow("one stream under ten sizes") << changed([](QByteArray &f) {
        for (int e = 1; e < CARD_IMAGE_COUNT; ++e) {
            TCardsSetEntry entry = entryOf(f, 0);
            entry.Index = quint8(e);
            entry.Size += quint32(e);
            setEntry(f, e, entry);
        }
    }) << QList<int>(CARD_IMAGE_COUNT, 0);
    // Here the offsets differ as well, and slot 2 has four extra bytes behind the stream, so
    // sharing has to be found by content.
    QList<QByteArray> copies = filePictures();
    copies[1] = copies[0];
    copies[2] = copies[0] + "tail";
    QTest::newRow("one stream stored twice") << crafted::assembleSet(copies, QByteArray("Deux fois"))
                                             << QList<int>{0, 0, 0, 3, 4, 5, 6, 7, 8, 9};
}

void TestCardsSetFile::repeatedRangesShareOnePicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, groups);

    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    TCardImages images;
    QString name;
    QCOMPARE(outcomeOf([&] { return readCardsSet(device, images, name, QStringLiteral("partage")); }).outcome,
             Outcome::Loaded);
    for (int a = 0; a < CARD_IMAGE_COUNT; ++a) {
        for (int b = a + 1; b < CARD_IMAGE_COUNT; ++b) {
            // Equal addresses mean one block of memory, whereas equal contents would also be true
            // of separate copies. Both the encoded bytes and the pixels must be shared, and each
            // pair is checked in both directions: slots of different groups must not share.
            const bool shared = images[a].encoded().constData() == images[b].encoded().constData()
                && images[a].image().constBits() == images[b].image().constBits();
            if (shared != (groups[a] == groups[b]))
                QFAIL(qPrintable(QStringLiteral("slots %1 and %2: shared %3").arg(a).arg(b).arg(shared)));
        }
    }
}

// Sets of at most ten megabytes whose pictures' compressed data goes on
// with a gigabyte of zeros after their rows: refused at once (the bound is
// loose: the machine may be busy), where inflating it all took a minute.
void TestCardsSetFile::stallingSetsLoadAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QList<QByteArray> stalling;
    // The last argument differs for each picture, running from 0 to 180, so the ten streams are
    // not alike and cannot be dealt with as one shared picture.
    for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
        stalling << crafted::pngStallingAfterRows(cardWidth, cardHeight, qsizetype(maxCardsSetEntrySize), char(20 * s));
    QTest::newRow("ten stalling pictures") << crafted::assembleSet(stalling, QByteArray("Lent"));
    // Staying 16 bytes under the limit leaves room for the sizes to grow by up to 9, so the
    // entries are not refused for their size before the data is looked at.
    const QByteArray one = crafted::pngStallingAfterRows(cardWidth, cardHeight,
                                                         qsizetype(maxCardsSetEntrySize) - 16);
    QList<QByteArray> stored(CARD_IMAGE_COUNT);
    // Nine spare bytes behind the stream keep even the longest range, one.size() + 9, clear of the
    // trailer.
    stored[0] = one + QByteArray(CARD_IMAGE_COUNT - 1, '\0');
    QByteArray oneUnderTenSizes = crafted::assembleSet(stored, QByteArray("Lent"), {0});
    for (int e = 0; e < CARD_IMAGE_COUNT; ++e)
        oneUnderTenSizes = crafted::withEntry(oneUnderTenSizes, e, e, quint32(one.size() + e), CARDS_SET_HEADER_SIZE);
    QTest::newRow("one stalling stream under ten sizes") << oneUnderTenSizes;
}

void TestCardsSetFile::stallingSetsLoadAtOnce()
{
    QFETCH(QByteArray, bytes);

    const QString path = m_dir->filePath(QStringLiteral("lent.zdk"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    // Confirms that the input is modest in size, so a slow load could not be blamed on the amount
    // of data in the file.
    QVERIFY(bytes.size() <= 10 * 1024 * 1024 + CARDS_SET_MIN_SIZE);

    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString name = NameBefore;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(outcomeOf([&] { return LoadCardsSet(path, images, name); }).outcome, Outcome::DecodeError);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    compareSlots(images, Unchanged);
}

// The buffer holds a perfectly valid set and differs only in calling itself sequential. The
// refusal therefore comes from that alone, and neither reader may change the name or the slots.
void TestCardsSetFile::sequentialDeviceHoldsNoSet()
{
    QByteArray bytes = validSet();
    SequentialBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    TCardImages images = fixtures::distinctCardImages(SeedsBefore);
    QString name = NameBefore;
    QCOMPARE(outcomeOf([&] { return readCardsSetName(device, name, QStringLiteral("tube")); }).outcome,
             Outcome::Refused);
    QCOMPARE(outcomeOf([&] { return readCardsSet(device, images, name, QStringLiteral("tube")); }).outcome,
             Outcome::Refused);
    QCOMPARE(name, NameBefore);
    compareSlots(images, Unchanged);
}

void TestCardsSetFile::saveRefusesEmptySlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("back, no earlier file") << 0 << QStringLiteral("« Dos »") << false;
    QTest::newRow("card 4, no earlier file") << 4 << QStringLiteral("« Carte 4 »") << false;
    QTest::newRow("card 9, earlier file kept") << 9 << QStringLiteral("« Carte 9 »") << true;
}

void TestCardsSetFile::saveRefusesEmptySlot()
{
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(bool, targetExists);

    const QString path = m_dir->filePath(QStringLiteral("set.zdk"));
    if (targetExists)
        fixtures::writeSet(QDir(m_dir->path()), QStringLiteral("set.zdk"), QStringLiteral("Ancien"));
    const QByteArray before = fixtures::fileBytes(path);
    // Hidden files are listed too, so a temporary file with a leading dot that a failed save left
    // behind would be noticed.
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);

    TCardImages images = fixtures::distinctCardImages(20);
    images[slot] = TPNGObject();
    // The save is tried twice because this macro checks the type of the exception but does not
    // hand it over. The second try catches it to see that the message names the empty slot as the
    // user knows it, slot 0 being the back.
    QVERIFY_THROWS_EXCEPTION(ERangeError, SaveCardsSet(path, images, QStringLiteral("Nouveau")));
    try {
        SaveCardsSet(path, images, QStringLiteral("Nouveau"));
    } catch (const ERangeError &e) {
        QVERIFY2(e.message().contains(caption), qPrintable(e.message()));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(fixtures::fileBytes(path), before);
}

// A picture that no reader would take back is refused before the disk is
// touched: noise of 600 x 600 pixels does not compress below 1 MB.
void TestCardsSetFile::saveRefusesPictureNoReaderTakes()
{
    const QString path = m_dir->filePath(QStringLiteral("set.zdk"));
    TCardImages images = fixtures::distinctCardImages(0);
    std::mt19937 random(5);
    QImage noise(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    images[7].assignPixels(noise);
    // Checks the premise of the test: if the limit were raised or the noise came out smaller, the
    // test would fail here rather than blame the save.
    QVERIFY(images[7].encoded().size() > qsizetype(maxCardsSetEntrySize));
    QVERIFY_THROWS_EXCEPTION(ERangeError, SaveCardsSet(path, images, SetName));
    QVERIFY(!QFile::exists(path));
}

void TestCardsSetFile::saveReplacesExistingFile()
{
    const QString path = m_dir->filePath(QStringLiteral("set.zdk"));
    // The earlier file is much longer, so a writer that does not truncate
    // would leave its tail behind.
    QVERIFY(SaveCardsSet(path, noisyCardImages(1), QStringLiteral("Ancien nom, bien plus long")));
    const TCardImages images = fixtures::distinctCardImages(30);
    QVERIFY(SaveCardsSet(path, images, QStringLiteral("Nouveau")));

    QCOMPARE(fixtures::fileBytes(path), setBytes(images, QStringLiteral("Nouveau")));
    // The set must be alone in the directory, so writing through a temporary file is fine only if
    // none remains.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("set.zdk")});
}

void TestCardsSetFile::saveFailures_data()
{
    QTest::addColumn<QString>("target");

    QTest::newRow("folder that does not exist") << QStringLiteral("nowhere/set.zdk");
    QTest::newRow("target is a folder") << QStringLiteral("folder.zdk");
}

void TestCardsSetFile::saveFailures()
{
    QFETCH(QString, target);

    // Made for both rows. In the first it is merely a bystander, and the final listing shows that
    // the missing folder was not created either.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.zdk")));
    const QString path = m_dir->filePath(target);
    try {
        SaveCardsSet(path, fixtures::distinctCardImages(0), SetName);
        QFAIL("SaveCardsSet returned");
    } catch (const EFCreateError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("folder.zdk")});
}

void TestCardsSetFile::writeToFailingDevice()
{
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // Has to be announced before the write. Qt Test fails the test if the announced warning does
    // not come, so this also proves that a write was really attempted on the buffer.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    QVERIFY_THROWS_EXCEPTION(EWriteError, writeCardsSet(readOnly, fixtures::distinctCardImages(0),
                                                        SetName, QStringLiteral("lecture seule")));
}

// An empty picture still encodes to the eight bytes of the PNG signature, so the length of
// encoded() cannot tell whether a slot is empty. isEmpty() has to be asked instead.
void TestCardsSetFile::freedSlotsAreEmpty()
{
    TCardImages images = fixtures::distinctCardImages(0);
    FreeCardImages(images);
    for (const TPNGObject &picture : images) {
        QVERIFY(picture.isEmpty());
        QVERIFY(picture.image().isNull());
        QCOMPARE(picture.encoded(), QByteArray("\x89PNG\r\n\x1a\n", 8));
    }
}

// Runs with a QCoreApplication and needs no display: QImage works without a GUI application, while
// QPixmap would not. The include of the moc output that follows is needed because the class with
// Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestCardsSetFile)
#include "tst_cardsetfile.moc"
