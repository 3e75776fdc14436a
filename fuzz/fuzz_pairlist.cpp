// Arbitrary bytes as a teacher's list of pairs.
//
// What must hold: parsing gives 1 to maxListPairs pairs on increasing lines,
// each side a valid card word that does not end like a photo's name, or the
// clean absolute path of a photo; or it raises EDecodeError whose message names the line ("Ligne N : ") or the
// list, or EReadError for bytes beyond maxPairListFileSize.

#include "cardsetextras.h"
#include "errors.h"
#include "fuzzsupport.h"
#include "pairlist.h"
#include "photosource.h"

#include <QDir>

namespace {

const QString listPath = QStringLiteral("/listes/mots.csv");

[[noreturn]] void broken(const QString &what)
{
    std::fprintf(stderr, "\n*** %s\n", what.toLocal8Bit().constData());
    std::abort();
}

void checkSide(const PairListSide &side)
{
    if (side.isPicture()) {
        if (!side.word.isEmpty() || !isPhotoFileName(side.picture) || !QDir::isAbsolutePath(side.picture)
            || QDir::cleanPath(side.picture) != side.picture)
            broken(QStringLiteral("a picture side: ") + side.picture);
        return;
    }
    if (!isValidCardWord(side.word) || isPhotoFileName(side.word))
        broken(QStringLiteral("a word side: ") + side.word);
}

QList<reliability::SeedFile> listSeeds()
{
    QList<reliability::SeedFile> seeds;
    const auto add = [&](const QString &name, const QByteArray &bytes) { seeds.append({name, bytes, {}}); };
    add("words.csv", "chat;cat\nchien;dog\n");
    add("bom-crlf.csv", "\xEF\xBB\xBF" "un;one\r\ndeux;two\r\n\r\n");
    add("pictures.txt", "images/chat.jpg;chat\nchien;../photos/Chien.JPEG\n/tmp/abs.png;abs\n");
    add("spreadsheet.csv", "\"le \"\"grand\"\" chat\";\"a; b\";;\n\"rouge, vert\",red\nbleu\tblue\n");
    add("nine.csv", "1;un\n2;deux\n3;trois\n4;quatre\n5;cinq\n6;six\n7;sept\n8;huit\n9;neuf\n");
    add("scripts.csv", "école;σχολείο\nмама;أم\n");
    add("latin1.csv", "caf\xE9;coffee\n");
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::startApplication(argc, argv);
    fuzzsupport::makeCorpusIfAsked(*argc, *argv, listSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    try {
        const std::vector<PairListEntry> pairs = parsePairList(bytes, listPath);
        if (pairs.empty() || pairs.size() > size_t(maxListPairs))
            broken(QStringLiteral("%1 pairs").arg(pairs.size()));
        int line = 0;
        for (const PairListEntry &pair : pairs) {
            if (pair.line <= line)
                broken(QStringLiteral("line %1 after line %2").arg(pair.line).arg(line));
            line = pair.line;
            checkSide(pair.first);
            checkSide(pair.second);
        }
    } catch (const EReadError &error) {
        if (bytes.size() <= maxPairListFileSize)
            broken(QStringLiteral("a reading error for a small list: ") + error.message());
    } catch (const EDecodeError &error) {
        const QString message = error.message();
        if (!message.startsWith(QLatin1String("Ligne ")) && !message.contains(listPath))
            broken(QStringLiteral("a refusal that names neither line nor list: ") + message);
    }
    return 0;
}
