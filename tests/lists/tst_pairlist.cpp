/*
 * Feeds lists of pairs to parsePairList as raw bytes and checks either the pairs that come out or
 * the exact French message of the refusal. Qt Test fills a table in read_data or refused_data,
 * then calls read or refused once per row. Accepted pairs are flattened to strings by the shown
 * helpers, so a row states line number, sides and order at once. fromAFile goes through
 * readPairList instead, with real files in a temporary folder, to cover opening and size errors.
 */
#include "pairlist.h"

#include "errors.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Handed to the parser along with the bytes: its folder, /listes, is where relative pictures
// start, and the path itself appears in messages about the list as a whole.
const QString listPath = QStringLiteral("/listes/mots.csv");

// The brackets keep a picture apart from a word with the same text, so a side read as the wrong
// kind fails the comparison.
QString shown(const PairListSide &side)
{
    return side.isPicture() ? QLatin1Char('[') + side.picture + QLatin1Char(']') : side.word;
}

// Each pair as "line:first|second", a picture as its path in brackets.
QStringList shown(const std::vector<PairListEntry> &pairs)
{
    QStringList lines;
    // The two sides go in through a single arg call, which replaces both markers in one pass; a
    // "%3" inside the first side would otherwise be taken for a marker.
    for (const PairListEntry &pair : pairs)
        lines << QStringLiteral("%1:%2|%3").arg(pair.line).arg(shown(pair.first), shown(pair.second));
    return lines;
}

QByteArray ninePairs()
{
    QByteArray bytes;
    for (int i = 1; i <= maxListPairs; ++i)
        bytes += QByteArray::number(i) + ";n" + QByteArray::number(i) + '\n';
    return bytes;
}

QStringList ninePairsShown()
{
    QStringList lines;
    for (int i = 1; i <= maxListPairs; ++i)
        lines << QStringLiteral("%1:%1|n%1").arg(i);
    return lines;
}

// Exactly the longest side accepted; one more letter makes it refused.
const QByteArray forty = "abcdefghij" "abcdefghij" "abcdefghij" "abcdefghij";

} // namespace

class PairListTest : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void refused_data();
    void refused();
    void fromAFile();
};

void PairListTest::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("words") << QByteArray("chat;cat\nchien;dog\n") << QStringList{"1:chat|cat", "2:chien|dog"};
    // The literal is cut after \xBF because a hexadecimal escape takes in every hex digit that
    // follows, and the c of "chat" is one.
    QTest::newRow("byte order mark, CR LF")
        << QByteArray("\xEF\xBB\xBF" "chat;cat\r\nchien;dog\r\n") << QStringList{"1:chat|cat", "2:chien|dog"};
    QTest::newRow("blank lines") << QByteArray("\n  \nchat;cat\r\n\r\n\t\nchien;dog")
                                 << QStringList{"3:chat|cat", "6:chien|dog"};
    QTest::newRow("spaces around the sides") << QByteArray("  le chat ;  the cat  ")
                                             << QStringList{"1:le chat|the cat"};
    // Relative paths start from the list's folder and are cleaned: "../photos" from /listes gives
    // /photos, and "/./" disappears. The extension is recognised in capitals too, and the name
    // keeps its case.
    QTest::newRow("pictures beside words")
        << QByteArray("images/chat.jpg;chat\nchien;../photos/Chien.JPEG\n/tmp/x/./abs.png;abs")
        << QStringList{"1:[/listes/images/chat.jpg]|chat", "2:chien|[/photos/Chien.JPEG]",
                       "3:[/tmp/x/abs.png]|abs"};
    QTest::newRow("every picture and photo format")
        << QByteArray("a.bmp;b.gif\nc.webp;d.jpe\ne.jfif;f.heic\ng.HEIF;h.Png")
        << QStringList{"1:[/listes/a.bmp]|[/listes/b.gif]", "2:[/listes/c.webp]|[/listes/d.jpe]",
                       "3:[/listes/e.jfif]|[/listes/f.heic]", "4:[/listes/g.HEIF]|[/listes/h.Png]"};
    // A dot is not enough to make a picture, nor is a bare "png" without one.
    QTest::newRow("words with a dot") << QByteArray("M. Dupont;notes.txt\n3.5;png")
                                      << QStringList{"1:M. Dupont|notes.txt", "2:3.5|png"};
    QTest::newRow("tab") << QByteArray("chat\tcat") << QStringList{"1:chat|cat"};
    QTest::newRow("comma") << QByteArray("chat,cat") << QStringList{"1:chat|cat"};
    // The comma separates only when the line has neither of the other two separators outside
    // quotes; here and in the next row it stays part of the words.
    QTest::newRow("';' before a comma") << QByteArray("un, deux;one, two") << QStringList{"1:un, deux|one, two"};
    QTest::newRow("tab before a comma") << QByteArray("un, deux\tone, two") << QStringList{"1:un, deux|one, two"};
    QTest::newRow("separator per line") << QByteArray("un;one\ndeux\ttwo\ntrois,three")
                                        << QStringList{"1:un|one", "2:deux|two", "3:trois|three"};
    // Inside quotes a doubled quote stands for one and a semicolon is plain text; spaces outside
    // the quotes are dropped.
    QTest::newRow("quotes") << QByteArray("\"le \"\"grand\"\" chat\" ; \"a; b\"")
                            << QStringList{"1:le \"grand\" chat|a; b"};
    QTest::newRow("quoted comma") << QByteArray("\"rouge, vert\",red") << QStringList{"1:rouge, vert|red"};
    QTest::newRow("empty columns after the pair") << QByteArray("chat;cat;;\nchien;dog;")
                                                  << QStringList{"1:chat|cat", "2:chien|dog"};
    QTest::newRow("accents and scripts") << QByteArray("école;σχολείο\nмама;أم")
                                         << QStringList{"1:école|σχολείο", "2:мама|أم"};
    QTest::newRow("40 characters") << "x;" + forty << QStringList{"1:x|" + QString::fromLatin1(forty)};
    QTest::newRow("nine pairs") << ninePairs() << ninePairsShown();
    QTest::newRow("nine pairs and blank lines") << ninePairs() + "\n\n  \n" << ninePairsShown();
}

void PairListTest::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, pairs);
    QCOMPARE(shown(parsePairList(bytes, listPath)), pairs);
}

void PairListTest::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("ten pairs") << ninePairs() + "dix;ten"
                               << "Ligne 10 : une liste a au plus 9 paires, celle-ci en a davantage.";
    QTest::newRow("ten pairs among blank lines") << "\n" + ninePairs() + "\ndix;ten\n"
                                                 << "Ligne 12 : une liste a au plus 9 paires, celle-ci en a davantage.";
    QTest::newRow("no separator") << QByteArray("chat;cat\nchien\n")
                                  << "Ligne 2 : il manque le « ; » entre les deux côtés.";
    QTest::newRow("three sides") << QByteArray("chat;cat;gato")
                                 << "Ligne 1 : une paire a deux côtés, cette ligne en a davantage.";
    QTest::newRow("empty first side") << QByteArray("chien;dog\n ;cat")
                                      << "Ligne 2 : le premier côté est vide.";
    QTest::newRow("empty second side") << QByteArray("chat;  ") << "Ligne 1 : le second côté est vide.";
    QTest::newRow("empty quoted side") << QByteArray("chat;\"  \"") << "Ligne 1 : le second côté est vide.";
    // 41 characters: the message quotes the first 40 and an ellipsis.
    QTest::newRow("word too long") << "x;" + forty + "k"
                                   << "Ligne 1 : le second côté, « " + QString::fromLatin1(forty)
                                          + "… », a plus de 40 caractères.";
    QTest::newRow("control character") << QByteArray("c\x01hat;cat")
                                       << "Ligne 1 : le premier côté contient un caractère de contrôle.";
    // A carriage return ends a line only together with a line feed; alone inside a side it is a
    // control character.
    QTest::newRow("carriage return inside") << QByteArray("chat;c\rat\n")
                                            << "Ligne 1 : le second côté contient un caractère de contrôle.";
    QTest::newRow("unclosed quote") << QByteArray("\"chat;cat")
                                    << "Ligne 1 : un guillemet « \" » n'est pas refermé.";
    QTest::newRow("text after a closing quote") << QByteArray("\"chat\"s;cat")
                                                << "Ligne 1 : du texte suit le guillemet qui ferme un côté.";
    const QString notUtf8 = QStringLiteral(" : ce n'est pas du texte UTF-8. Enregistrez la liste en UTF-8 "
                                           "(dans un tableur : « CSV UTF-8 »).");
    QTest::newRow("Latin-1 on line 3") << QByteArray("un;one\ndeux;two\ncaf\xE9;coffee") << "Ligne 3" + notUtf8;
    // The length is given because the literal contains null bytes, at which QByteArray would
    // otherwise stop.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "c\0;\0x\0", 8) << "Ligne 1" + notUtf8;
    // These three bytes would decode to U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80;x") << "Ligne 1" + notUtf8;
    // Two bytes for "/", which UTF-8 requires to be written in one.
    QTest::newRow("overlong encoding") << QByteArray("\xC0\xAF;x") << "Ligne 1" + notUtf8;
    QTest::newRow("empty file") << QByteArray() << "La liste « /listes/mots.csv » ne contient aucune paire.";
    QTest::newRow("byte order mark and blank lines")
        << QByteArray("\xEF\xBB\xBF\r\n \r\n") << "La liste « /listes/mots.csv » ne contient aucune paire.";
    // One byte over the limit and nothing but blank lines: the size has to be checked first, or
    // the message would be that of a list without pairs.
    QTest::newRow("too large") << QByteArray(maxPairListFileSize + 1, '\n')
                               << "Lecture impossible de « /listes/mots.csv » : une liste de paires tient "
                                  "en 64 Ko au plus.";
}

// The type of the exception matters as well as its text: EReadError is accepted only for a list
// over the size limit. An exception of another type escapes both handlers and fails the row.
void PairListTest::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        parsePairList(bytes, listPath);
        QFAIL("the list was read");
    } catch (const EReadError &error) {
        QVERIFY(bytes.size() > maxPairListFileSize);
        QCOMPARE(error.message(), message);
    } catch (const EDecodeError &error) {
        QCOMPARE(error.message(), message);
    }
}

void PairListTest::fromAFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vocabulaire.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("chat.png;chat\n");
    file.close();
    const std::vector<PairListEntry> pairs = readPairList(path);
    QCOMPARE(pairs.size(), size_t(1));
    // No chat.png was created in the folder: reading a list resolves the path of a picture without
    // needing the file.
    QCOMPARE(pairs[0].first.picture, dir.filePath(QStringLiteral("chat.png")));
    QCOMPARE(pairs[0].second.word, QStringLiteral("chat"));

    // Opening with WriteOnly empties the file, so the oversized content replaces the pair.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(maxPairListFileSize + 1, ' '));
    file.close();
    QVERIFY_THROWS_EXCEPTION(EReadError, readPairList(path));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, readPairList(dir.filePath(QStringLiteral("absente.txt"))));
    // A folder is refused like a missing file, with EFOpenError.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, readPairList(dir.path()));
}

QTEST_MAIN(PairListTest)
#include "tst_pairlist.moc"
