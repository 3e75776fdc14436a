/*
 * Turns the bytes of a list into pairs of words and picture paths. readPairList() fetches the file
 * up to a bound and hands it to parsePairList(), which cuts it into lines, decodes each and gives
 * those that are not blank to readPair(). That picks the line's separator, splits the fields and
 * has readSide() judge the two sides. The line number travels down with the text so that a message
 * can name it. The first failure throws, so a caller gets the whole list or nothing.
 */
#include "pairlist.h"

#include "cardsetextras.h"
#include "errors.h"
#include "inputfile.h"
#include "photosource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <new>

namespace {

const char utf8Bom[] = "\xEF\xBB\xBF";

[[noreturn]] void failLine(int line, const QString &why)
{
    // `why` goes in last, so a "%1" typed in the list and quoted in the message is not taken for a
    // place to fill.
    throw EDecodeError(QStringLiteral("Ligne %1 : %2").arg(line).arg(why));
}

QString sideName(int side)
{
    return side == 0 ? QStringLiteral("le premier côté") : QStringLiteral("le second côté");
}

// Whether `separator` occurs outside double quotes.
bool separates(QStringView line, QChar separator)
{
    // A quote written twice flips this twice and so changes nothing.
    bool quoted = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == separator && !quoted)
            return true;
    }
    return false;
}

// The line's fields as CSV has them: a field may be held in double quotes,
// which may hold the separator, and a quote in it is written twice. Spaces
// around a field are not part of it.
QStringList splitFields(QStringView line, QChar separator, int lineNumber)
{
    // Each pass of the loop reads one field, then returns at the line's end or steps over the
    // separator. A line "chat;" thus gives "chat" and an empty field, and readSide() can say that
    // the second side is empty.
    QStringList fields;
    qsizetype i = 0;
    const qsizetype end = line.size();
    for (;;) {
        // Spaces only: a tab may be the separator, and skipping it would lose an empty field.
        while (i < end && line[i] == QLatin1Char(' '))
            ++i;
        QString field;
        if (i < end && line[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i == end)
                    failLine(lineNumber, QStringLiteral("un guillemet « \" » n'est pas refermé."));
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote stands for one and the field goes on: "a""b" reads as a"b. A
                    // single one closes the field.
                    if (i + 1 < end && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            while (i < end && line[i] == QLatin1Char(' '))
                ++i;
            if (i < end && line[i] != separator)
                failLine(lineNumber, QStringLiteral("du texte suit le guillemet qui ferme un côté."));
        } else {
            const qsizetype start = i;
            while (i < end && line[i] != separator)
                ++i;
            field = line.mid(start, i - start).toString();
        }
        fields << field.trimmed();
        if (i == end)
            return fields;
        ++i; // the separator
    }
}

PairListSide readSide(const QString &text, int side, int lineNumber, const QDir &folder)
{
    // The order matters: a path is recognised before the word's limits apply, so it may be longer
    // than CARD_WORD_MAX.
    if (text.isEmpty())
        failLine(lineNumber, QStringLiteral("%1 est vide.").arg(sideName(side)));
    if (isPhotoFileName(text))
        return {QString(), QDir::cleanPath(folder.absoluteFilePath(text))};
    // Counted in code points: an emoji that takes two UTF-16 units is one character here.
    if (text.toUcs4().size() > CARD_WORD_MAX)
        failLine(lineNumber, QStringLiteral("%1, « %2… », a plus de %3 caractères.")
                                 .arg(sideName(side), text.left(CARD_WORD_MAX))
                                 .arg(CARD_WORD_MAX));
    // Trimmed, of the right length and decoded from UTF-8: only a control
    // character can be wrong with it.
    if (!isValidCardWord(text))
        failLine(lineNumber, QStringLiteral("%1 contient un caractère de contrôle.").arg(sideName(side)));
    return {text, QString()};
}

PairListEntry readPair(QStringView line, int lineNumber, const QDir &folder)
{
    // The comma is also what is left when no separator occurs at all; the line then gives a single
    // field and is refused below. In "a,b;c" the semicolon wins and the first side is "a,b".
    QChar separator = QLatin1Char(';');
    if (!separates(line, separator))
        separator = separates(line, QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
    const QStringList fields = splitFields(line, separator, lineNumber);
    if (fields.size() < 2)
        failLine(lineNumber, QStringLiteral("il manque le « ; » entre les deux côtés."));
    for (qsizetype extra = 2; extra < fields.size(); ++extra) {
        if (!fields[extra].isEmpty())
            failLine(lineNumber, QStringLiteral("une paire a deux côtés, cette ligne en a davantage."));
    }
    // Braces evaluate from left to right, so of two bad sides the first is reported.
    return {lineNumber, readSide(fields[0], 0, lineNumber, folder),
            readSide(fields[1], 1, lineNumber, folder)};
}

} // namespace

std::vector<PairListEntry> parsePairList(const QByteArray &bytes, const QString &listPath)
{
    if (bytes.size() > maxPairListFileSize)
        failRead(listPath, QStringLiteral("une liste de paires tient en %1 Ko au plus")
                               .arg(maxPairListFileSize / 1024));
    QByteArrayView rest(bytes);
    if (rest.startsWith(utf8Bom))
        rest = rest.sliced(3);

    const QDir folder = QFileInfo(listPath).absoluteDir();
    std::vector<PairListEntry> pairs;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        ++lineNumber;
        // Byte '\n' is never part of a longer UTF-8 character, so cutting before decoding splits
        // none.
        const qsizetype newline = rest.indexOf('\n');
        QByteArrayView raw = newline < 0 ? rest : rest.first(newline);
        rest = newline < 0 ? QByteArrayView() : rest.sliced(newline + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);

        // Decoded line by line, so that a file saved in another encoding is
        // refused at the first line it spoils.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding happens in this conversion to QString, so hasError() must be asked after
        // it. Being stateless, the decoder also counts a character cut off at the line's end as an
        // error.
        const QString line = decoder(raw);
        if (decoder.hasError())
            failLine(lineNumber, QStringLiteral("ce n'est pas du texte UTF-8. Enregistrez la liste en "
                                                "UTF-8 (dans un tableur : « CSV UTF-8 »)."));
        // Blank lines are skipped after being counted, so numbers match what a text editor shows.
        // The line itself stays untrimmed, as a leading tab marks an empty first side.
        if (line.trimmed().isEmpty())
            continue;
        if (pairs.size() == size_t(maxListPairs))
            failLine(lineNumber, QStringLiteral("une liste a au plus %1 paires, celle-ci en a davantage.")
                                     .arg(maxListPairs));
        pairs.push_back(readPair(line, lineNumber, folder));
    }
    if (pairs.empty())
        throw EDecodeError(QStringLiteral("La liste « %1 » ne contient aucune paire.").arg(listPath));
    return pairs;
}

std::vector<PairListEntry> readPairList(const QString &listPath)
{
    QFile file;
    // No `break` follows the failing cases: they rely on failOpen() throwing.
    switch (openInputFile(file, QFile::encodeName(listPath), listPath)) {
    case InputStatus::Opened:
        break;
    case InputStatus::Missing:
        failOpen(listPath, systemErrorText(ENOENT));
    case InputStatus::NotRegular:
        failOpen(listPath, notRegularFileText());
    }
    QByteArray bytes;
    try {
        // One byte past the bound, so that parsing sees a file too large.
        bytes = file.read(maxPairListFileSize + 1);
    } catch (const std::bad_alloc &) {
        failRead(listPath, systemErrorText(ENOMEM));
    }
    // A failed read also leaves `bytes` empty or short; without this test it would pass for a list
    // with no pairs.
    if (file.error() != QFileDevice::NoError)
        failRead(listPath, file.errorString());
    return parsePairList(bytes, listPath);
}
