/*
 * Parses PDF bytes just far enough to report page sizes, placed pictures, stroked lines, text and
 * the title. read hands the bytes to readDocument, which builds a File from the cross-reference
 * table, follows the trailer to the page list and runs each page's content stream through
 * readContent. Problems noticed on the way are thrown as Failure, which read turns into an empty
 * result with a reason. Coordinates stay in points with y growing upwards until millimetresFromTop
 * converts them. Keys and references are found by text patterns, so their spacing matters.
 */
#include "pdfpages.h"

#include <QHash>
#include <QRegularExpression>
#include <QTransform>

#include <zlib.h>

#include <cctype>

namespace pdf {

namespace {

struct Failure {
    QString why;
};

// Being [[noreturn]] lets dictionaryAt, streamLength and literal end in a call to this without
// returning a value.
[[noreturn]] void fail(const QString &why)
{
    throw Failure{why};
}

struct Object {
    QByteArray dictionary; // "<< … >>", or the object's whole body when it has no dictionary
    QByteArray stream;     // raw, still compressed
};

// Random access to the objects of one PDF. The constructor fills the offset table and the trailer
// once; afterwards objects are cut out of the bytes anew on each request, so nothing parsed is
// cached.
class File {
public:
    explicit File(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        // The last startxref counts, because a PDF that was appended to holds several and the
        // newest stands at the end.
        const qsizetype start = bytes.lastIndexOf("startxref");
        if (start < 0)
            fail(QStringLiteral("no startxref"));
        const qsizetype xref = bytes.mid(start + 9, 32).trimmed().split('\n').value(0).trimmed().toLongLong();
        if (bytes.mid(xref, 4) != "xref")
            fail(QStringLiteral("no xref table where startxref points"));
        // The line after "xref" holds the first object number and the count: "0 12" announces
        // entries for objects 0 to 11.
        const QList<QByteArray> header = bytes.mid(xref + 5, 32).split('\n').value(0).split(' ');
        const int first = header.value(0).toInt();
        const int count = header.value(1).toInt();
        qsizetype at = bytes.indexOf('\n', xref + 5) + 1;
        // Entries are 20 bytes each: a ten-digit offset, a space, a five-digit generation, a
        // space, then the type letter at index 17. Hence the check for at least 18 bytes before
        // that letter is read.
        for (int i = 0; i < count; ++i, at += 20) {
            const QByteArray entry = bytes.mid(at, 20);
            if (entry.size() < 18)
                fail(QStringLiteral("xref table cut short"));
            // Free entries, marked 'f', are left out, so object() reports them as missing.
            if (entry.at(17) == 'n')
                m_offsets.insert(first + i, entry.left(10).toLongLong());
        }
        const qsizetype trailer = bytes.indexOf("trailer", at - 20);
        m_trailer = dictionaryAt(trailer + 7);
    }

    const QByteArray &trailer() const { return m_trailer; }
    QList<int> numbers() const { return m_offsets.keys(); }

    Object object(int number) const
    {
        if (!m_offsets.contains(number))
            fail(QStringLiteral("no object %1").arg(number));
        const qsizetype at = m_offsets.value(number);
        // Generation 0 is required here, as it is in the reference patterns. Comparing the head
        // also proves that the offset in the table is right.
        const QByteArray head = QByteArray::number(number) + " 0 obj";
        if (m_bytes.mid(at, head.size()) != head)
            fail(QStringLiteral("object %1 is not where the xref table says").arg(number));
        qsizetype body = at + head.size();
        while (body < m_bytes.size() && std::isspace(uchar(m_bytes.at(body))))
            ++body;
        Object object;
        // An object without a dictionary, such as the bare number behind an indirect /Length, is
        // returned as its trimmed text up to "endobj".
        if (m_bytes.mid(body, 2) != "<<") {
            object.dictionary = m_bytes.mid(body, m_bytes.indexOf("endobj", body) - body).trimmed();
            return object;
        }
        object.dictionary = dictionaryAt(body);
        qsizetype after = body + object.dictionary.size();
        while (after < m_bytes.size() && std::isspace(uchar(m_bytes.at(after))))
            ++after;
        if (m_bytes.mid(after, 6) == "stream") {
            // The keyword is followed by CR LF or LF, which is not part of the data. The data is
            // then cut by its declared length, since compressed bytes could happen to contain
            // "endstream".
            after += 6;
            if (m_bytes.at(after) == '\r')
                ++after;
            if (m_bytes.at(after) == '\n')
                ++after;
            object.stream = m_bytes.mid(after, streamLength(object.dictionary));
        }
        return object;
    }

    // Returns the stream's bytes, inflated if the dictionary names /FlateDecode and as stored
    // otherwise.
    QByteArray decodedStream(int number) const
    {
        const Object o = object(number);
        if (!o.dictionary.contains("/FlateDecode"))
            return o.stream;
        // The inflated size is unknown, so the buffer starts with a guess and grows fourfold
        // whenever zlib finds it too small: 100 compressed bytes get 1824 bytes first, then 7296.
        QByteArray out(o.stream.size() * 8 + 1024, '\0');
        for (;;) {
            // uncompress overwrites length with the size it produced, so it has to be set afresh
            // on each round.
            uLongf length = uLongf(out.size());
            const int result = uncompress(reinterpret_cast<Bytef *>(out.data()), &length,
                                          reinterpret_cast<const Bytef *>(o.stream.constData()), uLong(o.stream.size()));
            if (result == Z_OK) {
                out.resize(qsizetype(length));
                return out;
            }
            if (result != Z_BUF_ERROR)
                fail(QStringLiteral("stream of object %1 does not inflate").arg(number));
            out.resize(out.size() * 4);
        }
    }

private:
    // The dictionary starting at `at` ("<<"), nested ones and all.
    QByteArray dictionaryAt(qsizetype at) const
    {
        at = m_bytes.indexOf("<<", at);
        int depth = 0;
        // Brackets inside a literal string don't count, so a title containing ">>" does not end
        // the dictionary early. A backslash skips the character after it, which keeps an escaped
        // ")" from closing the string.
        bool inString = false;
        for (qsizetype i = at; i + 1 < m_bytes.size(); ++i) {
            const char c = m_bytes.at(i);
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == ')')
                    inString = false;
            } else if (c == '(') {
                inString = true;
            } else if (c == '<' && m_bytes.at(i + 1) == '<') {
                ++depth;
                // Both characters of a pair are consumed. Otherwise ">>>>", the end of two nested
                // dictionaries, would count as three pairs instead of two.
                ++i;
            } else if (c == '>' && m_bytes.at(i + 1) == '>') {
                ++i;
                if (--depth == 0)
                    return m_bytes.mid(at, i + 1 - at);
            }
        }
        fail(QStringLiteral("unterminated dictionary"));
    }

    qsizetype streamLength(const QByteArray &dictionary) const
    {
        static const QRegularExpression indirect(QStringLiteral("/Length (\\d+) 0 R"));
        static const QRegularExpression direct(QStringLiteral("/Length (\\d+)"));
        const QString text = QString::fromLatin1(dictionary);
        // The indirect form must be tried first: the direct pattern also matches "/Length 8 0 R"
        // and would take the object number 8 for the length.
        if (const QRegularExpressionMatch m = indirect.match(text); m.hasMatch())
            return object(m.captured(1).toInt()).dictionary.toLongLong();
        if (const QRegularExpressionMatch m = direct.match(text); m.hasMatch())
            return m.captured(1).toLongLong();
        fail(QStringLiteral("stream without a length"));
    }

    QByteArray m_bytes;
    QHash<int, qsizetype> m_offsets;
    QByteArray m_trailer;
};

// Returns the object number of the first "key N 0 R" in the text, or -1 when there is none.
// Passing that -1 on to File::object raises a Failure.
int reference(const QByteArray &dictionary, const char *key)
{
    const QRegularExpression pattern(QStringLiteral("%1 (\\d+) 0 R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The names and objects of a resource dictionary's sub-dictionary: "/Im7 7 0 R".
QHash<QByteArray, int> namedReferences(const QByteArray &resources, const char *key)
{
    QHash<QByteArray, int> named;
    const qsizetype at = resources.indexOf(key);
    if (at < 0)
        return named;
    const qsizetype open = resources.indexOf("<<", at);
    // The first ">>" ends the section, so its entries have to be plain references without nested
    // dictionaries.
    const qsizetype close = resources.indexOf(">>", open);
    static const QRegularExpression entry(QStringLiteral("/(\\w+) (\\d+) 0 R"));
    for (const QRegularExpressionMatch &m : entry.globalMatch(QString::fromLatin1(resources.mid(open, close - open))))
        named.insert(m.captured(1).toLatin1(), m.captured(2).toInt());
    return named;
}

// A literal string's bytes, its escapes undone.
QByteArray literal(const QByteArray &text, qsizetype &at)
{
    QByteArray out;
    // Unescaped parentheses may nest within a string, so "(a(b)c)" yields "a(b)c".
    int depth = 1;
    for (++at; at < text.size(); ++at) {
        char c = text.at(at);
        if (c == '\\') {
            c = text.at(++at);
            if (c >= '0' && c <= '7') {
                int value = 0;
                // Up to three octal digits form one byte: "\101" gives 65, the letter A. The loop
                // stops past the last digit, so `at` steps back once for the outer loop's own
                // increment.
                for (int n = 0; n < 3 && at < text.size() && text.at(at) >= '0' && text.at(at) <= '7'; ++n, ++at)
                    value = value * 8 + (text.at(at) - '0');
                --at;
                out.append(char(value));
                continue;
            }
            static const QHash<char, char> escapes{{'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'b', '\b'}, {'f', '\f'}};
            // A character without a special meaning stands for itself, which turns "\(" into a
            // parenthesis without touching the depth.
            out.append(escapes.value(c, c));
        } else if (c == '(') {
            ++depth;
            out.append(c);
        } else if (c == ')') {
            if (--depth == 0) {
                ++at;
                return out;
            }
            out.append(c);
        } else {
            out.append(c);
        }
    }
    fail(QStringLiteral("unterminated string"));
}

QString textString(const QByteArray &bytes)
{
    // The bytes FE FF mark big-endian UTF-16, so FE FF 00 41 reads as "A". Text without the mark
    // is taken as Latin-1.
    if (bytes.startsWith("\xfe\xff")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)))));
        return text;
    }
    return QString::fromLatin1(bytes);
}

// A font's ToUnicode map: two-byte codes to the text they stand for.
QHash<int, QString> toUnicode(const File &file, int fontObject)
{
    QHash<int, QString> map;
    const int cmap = reference(file.object(fontObject).dictionary, "/ToUnicode");
    if (cmap < 0)
        return map;
    const QString text = QString::fromLatin1(file.decodedStream(cmap));
    const auto hex = [](const QString &h) { return h.toInt(nullptr, 16); };
    // Four hex digits make one UTF-16 unit, so a character beyond the basic plane arrives as two
    // units, its surrogate pair.
    const auto unicode = [](const QString &h) {
        QString s;
        for (qsizetype i = 0; i + 3 < h.size(); i += 4)
            s.append(QChar(char16_t(h.mid(i, 4).toInt(nullptr, 16))));
        return s;
    };
    // Three tokens parted by single spaces are needed, so lines with just two codes do not match.
    static const QRegularExpression ranges(QStringLiteral("<(\\w+)> <(\\w+)> (\\[[^\\]]*\\]|<\\w+>)"));
    static const QRegularExpression item(QStringLiteral("<(\\w+)>"));
    for (const QRegularExpressionMatch &m : ranges.globalMatch(text)) {
        const int low = hex(m.captured(1));
        const int high = hex(m.captured(2));
        const QString target = m.captured(3);
        if (target.startsWith(QLatin1Char('['))) {
            // In the list form each item belongs to the next code, counted up from the low end.
            int code = low;
            for (const QRegularExpressionMatch &t : item.globalMatch(target))
                map.insert(code++, unicode(t.captured(1)));
        } else {
            // In the short form the target rises with the code: "<0003> <0005> <0041>" maps 3, 4
            // and 5 to A, B and C.
            const QString first = unicode(target.mid(1, target.size() - 2));
            for (int code = low; code <= high; ++code)
                map.insert(code, QString(QChar(char16_t(first.at(0).unicode() + (code - low)))));
        }
    }
    return map;
}

// The operators of a content stream that place pictures, lines and text.
Page readContent(const File &file, const QByteArray &content, const QByteArray &resources, QSizeF mediaBox)
{
    Page page;
    page.mediaBox = mediaBox;
    const QHash<QByteArray, int> xobjects = namedReferences(resources, "/XObject");
    const QHash<QByteArray, int> fonts = namedReferences(resources, "/Font");
    QHash<int, QHash<int, QString>> fontMaps;
    QHash<int, QString> *currentMap = nullptr;

    QTransform ctm;
    QList<QTransform> saved;
    // Operands precede their operator, so numbers and the latest name are collected until an
    // operator uses them. The numbers are dropped after each operator, known or not.
    QList<double> numbers;
    QByteArray name;
    QList<QLineF> path;
    QPointF current;
    qsizetype at = 0;
    while (at < content.size()) {
        const char c = content.at(at);
        if (std::isspace(uchar(c))) {
            ++at;
        } else if (c == '%') {
            at = content.indexOf('\n', at);
            if (at < 0)
                break;
        } else if (c == '(') {
            // The string is parsed even when no font is set, because literal also moves `at` past
            // it.
            const QByteArray bytes = literal(content, at);
            if (currentMap)
                page.text += QString::fromLatin1(bytes);
        } else if (c == '<') {
            const qsizetype end = content.indexOf('>', at);
            const QByteArray hexText = content.mid(at + 1, end - at - 1);
            at = end + 1;
            // Text is added as soon as its string is read, not at the showing operator, so the
            // pieces of an array join in order. Four hex digits form one code; a code the map
            // lacks becomes "?".
            for (qsizetype i = 0; currentMap && i + 3 < hexText.size(); i += 4)
                page.text += currentMap->value(hexText.mid(i, 4).toInt(nullptr, 16), QStringLiteral("?"));
        } else if (c == '[' || c == ']') {
            ++at;
        } else if (c == '/') {
            qsizetype end = at + 1;
            while (end < content.size() && !std::isspace(uchar(content.at(end))) && !QByteArray("/[]()<>").contains(content.at(end)))
                ++end;
            name = content.mid(at + 1, end - at - 1);
            at = end;
        } else if (std::isdigit(uchar(c)) || c == '-' || c == '+' || c == '.') {
            qsizetype end = at + 1;
            while (end < content.size() && (std::isdigit(uchar(content.at(end))) || content.at(end) == '.'))
                ++end;
            numbers.append(content.mid(at, end - at).toDouble());
            at = end;
        } else {
            qsizetype end = at;
            while (end < content.size() && !std::isspace(uchar(content.at(end))) && !QByteArray("/[]()<>").contains(content.at(end)))
                ++end;
            const QByteArray op = content.mid(at, end - at);
            at = end;
            // Counts operands from the end: n(1) is the last one before the operator.
            const auto n = [&](int i) { return numbers.value(numbers.size() - i); };
            if (op == "q") {
                saved.append(ctm);
            } else if (op == "Q") {
                if (saved.isEmpty())
                    fail(QStringLiteral("Q without q"));
                ctm = saved.takeLast();
            } else if (op == "cm" && numbers.size() >= 6) {
                // The new matrix goes on the left because QTransform maps row vectors: a point
                // passes through it first and then through the older one.
                ctm = QTransform(n(6), n(5), n(4), n(3), n(2), n(1)) * ctm;
            } else if (op == "Do") {
                const int object = xobjects.value(name, -1);
                // A picture fills the unit square of its own space, so mapping that square gives
                // its place. After "200 0 0 100 50 60 cm" on an untouched matrix it lies at (50,
                // 60) and measures 200 by 100. An unknown name is recorded as object -1.
                page.images.append({object, ctm.mapRect(QRectF(0, 0, 1, 1))});
            } else if (op == "m" && numbers.size() >= 2) {
                // Points are mapped when they are read, so a later change of the matrix does not
                // move lines already collected.
                current = ctm.map(QPointF(n(2), n(1)));
            } else if (op == "l" && numbers.size() >= 2) {
                const QPointF to = ctm.map(QPointF(n(2), n(1)));
                path.append(QLineF(current, to));
                current = to;
            } else if (op == "S") {
                page.strokes += path;
                path.clear();
            } else if (op == "n" || op == "f" || op == "f*" || op == "B" || op == "b" || op == "s" || op == "W") {
                // These drop the collected lines, which would otherwise turn up in the next S as
                // strokes.
                path.clear();
            } else if (op == "Tf") {
                const int font = fonts.value(name, -1);
                // Each font's map is built once per page. A font name the resources lack gives -1,
                // and toUnicode then fails the whole read.
                if (!fontMaps.contains(font))
                    fontMaps.insert(font, toUnicode(file, font));
                // Taken after the insert, because a growing QHash can move its values and leave an
                // older pointer dangling.
                currentMap = &fontMaps[font];
            }
            numbers.clear();
        }
    }
    return page;
}

// The box holds two corners, so the size is their difference: [10 20 605 862] gives 595 by 842.
QSizeF mediaBoxOf(const QByteArray &dictionary)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[([-\\d. ]+)\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(dictionary));
    if (!m.hasMatch())
        fail(QStringLiteral("page without a media box"));
    const QStringList figures = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSizeF(figures.value(2).toDouble() - figures.value(0).toDouble(),
                  figures.value(3).toDouble() - figures.value(1).toDouble());
}

Document readDocument(const QByteArray &bytes)
{
    const File file(bytes);
    Document document;
    // All objects in use are visited, so a wrong offset fails the read even if no page refers to
    // that object. Pictures are keyed by object number, the same number readContent stores with
    // each placement.
    for (int number : file.numbers()) {
        const QByteArray dictionary = file.object(number).dictionary;
        if (dictionary.contains("/Subtype /Image")) {
            static const QRegularExpression width(QStringLiteral("/Width (\\d+)"));
            static const QRegularExpression height(QStringLiteral("/Height (\\d+)"));
            const QString text = QString::fromLatin1(dictionary);
            document.images.insert(number, QSize(width.match(text).captured(1).toInt(),
                                                 height.match(text).captured(1).toInt()));
        }
    }
    const int info = reference(file.trailer(), "/Info");
    if (info >= 0) {
        const QByteArray dictionary = file.object(info).dictionary;
        qsizetype at = dictionary.indexOf("/Title");
        if (at >= 0) {
            at = dictionary.indexOf('(', at);
            document.title = textString(literal(dictionary, at));
        }
    }

    const int root = reference(file.trailer(), "/Root");
    const int pages = reference(file.object(root).dictionary, "/Pages");
    const QByteArray pagesDictionary = file.object(pages).dictionary;
    const qsizetype kidsAt = pagesDictionary.indexOf("/Kids");
    const QByteArray kids = pagesDictionary.mid(kidsAt, pagesDictionary.indexOf(']', kidsAt) - kidsAt);
    static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
    // Kids are taken in their listed order, which is the page order. They have to be pages
    // themselves: a nested page-tree node lacks contents and ends in the failure below.
    for (const QRegularExpressionMatch &m : kid.globalMatch(QString::fromLatin1(kids))) {
        const QByteArray page = file.object(m.captured(1).toInt()).dictionary;
        const int contents = reference(page, "/Contents");
        const int resources = reference(page, "/Resources");
        if (contents < 0 || resources < 0)
            fail(QStringLiteral("page %1 without contents or resources").arg(m.captured(1)));
        document.pages.append(readContent(file, file.decodedStream(contents), file.object(resources).dictionary,
                                          mediaBoxOf(page)));
    }
    return document;
}

// A point is 1/72 inch and an inch is 25.4 mm, so 72 points become 25.4 mm.
constexpr double millimetresPerPoint = 25.4 / 72;

} // namespace

// Returns an empty optional when a Failure is raised and puts the reason in `why`, which may be
// null. On success `why` is left as it was.
std::optional<Document> read(const QByteArray &bytes, QString *why)
{
    try {
        return readDocument(bytes);
    } catch (const Failure &failure) {
        if (why)
            *why = failure.why;
        return std::nullopt;
    }
}

// With y growing upwards, bottom(), the larger y in QRectF, is the upper edge on the page. On a
// page 842 points high, a rectangle at y 742 with height 72 has its upper edge at 814, thus 28
// points or about 9.9 mm from the top.
QRectF millimetresFromTop(const QRectF &points, const QSizeF &mediaBox)
{
    return QRectF(points.left() * millimetresPerPoint, (mediaBox.height() - points.bottom()) * millimetresPerPoint,
                  points.width() * millimetresPerPoint, points.height() * millimetresPerPoint);
}

// Each end is converted by itself, so the line keeps its direction from p1 to p2.
QLineF millimetresFromTop(const QLineF &points, const QSizeF &mediaBox)
{
    const auto convert = [&](QPointF p) {
        return QPointF(p.x() * millimetresPerPoint, (mediaBox.height() - p.y()) * millimetresPerPoint);
    };
    return QLineF(convert(points.p1()), convert(points.p2()));
}

} // namespace pdf
