#include "classicreader.h"
#include "zdkapi.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

// docs/format.md shows a small extended set byte by byte; this builds the
// same set with the library and holds the document to what it writes.
namespace {

// A 1 x 1 grey PNG whose one row is stored, not compressed, so that its
// bytes depend on no encoder: filter byte 0 and the shade.
QByteArray greyPixelPng(quint8 shade)
{
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(data.size()), bytes.data());
        const QByteArray body = QByteArray(type, 4) + data;
        char crc[4];
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), crc);
        return bytes + body + QByteArray(crc, 4);
    };
    const QByteArray ihdr("\0\0\0\x01\0\0\0\x01\x08\0\0\0\0", 13);
    const QByteArray row("\0", 1);
    const QByteArray raw = row + char(shade);
    char adler[4];
    qToBigEndian(quint32(adler32(1, reinterpret_cast<const Bytef *>(raw.constData()), uInt(raw.size()))), adler);
    // zlib header, then one final stored block of two bytes.
    const QByteArray idat = QByteArray("\x78\x01\x01\x02\x00\xFD\xFF", 7) + raw + QByteArray(adler, 4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", {});
}

TPNGObject picture(quint8 shade)
{
    TPNGObject p;
    p.loadFromBytes(greyPixelPng(shade), QStringLiteral("exemple"));
    return p;
}

// The set of the worked example: slot k grey 0x11 * k, a second face for
// card 1 in white, words for the back, card 1 and its second face.
QByteArray exampleSet()
{
    TCardImages images;
    for (int k = 0; k < CARD_IMAGE_COUNT; ++k)
        images[k] = picture(quint8(0x11 * k));
    TCardSetExtras extras;
    extras.SecondFaces[1] = picture(0xFF);
    extras.Words[0] = QStringLiteral("Dos");
    extras.Words[1] = QStringLiteral("Étoile");
    extras.SecondWords[1] = QStringLiteral("月");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeCardsSet(buffer, images, QStringLiteral("Exemple"), extras, QStringLiteral("exemple.zdk"));
    return buffer.data();
}

QString document()
{
    QFile file(QStringLiteral(FORMAT_DOC_PATH));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", FORMAT_DOC_PATH);
    return QString::fromUtf8(file.readAll());
}

// The lines of the fenced block whose info string is `info`.
QStringList fencedBlock(const QString &doc, const QString &info)
{
    const qsizetype start = doc.indexOf(QStringLiteral("```") + info + u'\n');
    if (start < 0)
        return {};
    const qsizetype from = start + 4 + info.size();
    const qsizetype end = doc.indexOf(QStringLiteral("\n```"), from);
    return doc.mid(from, end - from).split(u'\n');
}

// As `hexdump -C` prints it, the last line giving the size; hexdump would
// fold repeated lines into "*", which the example has none of.
QString hexDump(const QByteArray &bytes)
{
    QStringList lines;
    for (qsizetype at = 0; at < bytes.size(); at += 16) {
        const QByteArray line = bytes.mid(at, 16);
        QString hex;
        QString text;
        for (qsizetype i = 0; i < 16; ++i) {
            if (i == 8)
                hex += u' ';
            hex += i < line.size() ? QStringLiteral("%1 ").arg(quint8(line[i]), 2, 16, QLatin1Char('0'))
                                   : QStringLiteral("   ");
            if (i < line.size())
                text += line[i] >= 0x20 && line[i] < 0x7F ? QChar(line[i]) : QChar(u'.');
        }
        lines << QStringLiteral("%1  %2 |%3|").arg(at, 8, 16, QLatin1Char('0')).arg(hex, text);
    }
    lines << QStringLiteral("%1").arg(bytes.size(), 8, 16, QLatin1Char('0'));
    return lines.join(u'\n');
}

} // namespace

class TestFormatDoc : public QObject {
    Q_OBJECT

private slots:
    void dumpIsWhatTheLibraryWrites();
    void exampleTableTilesTheFile();
    void classicReaderSeesTheClassicSet();
};

void TestFormatDoc::dumpIsWhatTheLibraryWrites()
{
    const QString inDocument = fencedBlock(document(), QStringLiteral("hexdump")).join(u'\n');
    const QString written = hexDump(exampleSet());
    if (inDocument != written)
        qInfo().noquote() << "The library writes:\n" << written;
    QCOMPARE(inDocument, written);
}

// The example's table lists every part of the file, in order, with its
// offset and length: they must follow on from each other to the end.
void TestFormatDoc::exampleTableTilesTheFile()
{
    static const QRegularExpression row(QStringLiteral(R"(^\| (\d+) \| (\d+) \|)"));
    qint64 next = 0;
    int rows = 0;
    const QString table = document()
                              .section(QStringLiteral("<!-- example-table -->"), 1, 1)
                              .section(QStringLiteral("<!-- end-example-table -->"), 0, 0);
    for (const QString &line : table.split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        QCOMPARE(m.captured(1).toLongLong(), next);
        next += m.captured(2).toLongLong();
        ++rows;
    }
    QVERIFY(rows > 10);
    QCOMPARE(next, qint64(exampleSet().size()));
}

void TestFormatDoc::classicReaderSeesTheClassicSet()
{
    const std::optional<classic::ClassicSet> set = classic::readClassicSet(exampleSet());
    QVERIFY(set.has_value());
    QCOMPARE(set->name, QByteArray("Exemple"));
    for (int k = 0; k < CARD_IMAGE_COUNT; ++k)
        QCOMPARE(set->streams[k], greyPixelPng(quint8(0x11 * k)));
}

QTEST_GUILESS_MAIN(TestFormatDoc)
#include "tst_formatdoc.moc"
