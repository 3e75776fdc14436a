// Arbitrary bytes as a card-set file, through both readers, the extension's
// included.

#include "cardsetbytes.h"
#include "fuzzsupport.h"

#include <QHash>
#include <QtEndian>

namespace {

void putCrc(QByteArray &file, qsizetype from, qsizetype length)
{
    qToLittleEndian(crafted::crc(QByteArray::fromRawData(file.constData() + from, length)),
                    file.data() + from + length);
}

// The same bytes with every checksum of the extension made right, as far
// as the footer and the records' lengths let them be found: mutations
// rarely keep a CRC-32 whole, and the records' contents would otherwise
// be reached only through their checksum checks.
QByteArray withExtensionChecksums(const QByteArray &bytes)
{
    const qsizetype footer = bytes.size() - CARDS_SET_TRAILER_SIZE - CARDS_SET_FOOTER_SIZE;
    if (footer < CARDS_SET_HEADER_SIZE
        || !bytes.sliced(footer, CARDS_SET_EXTENSION_MAGIC.size())
                .startsWith(QByteArrayView(CARDS_SET_EXTENSION_MAGIC.data(), CARDS_SET_EXTENSION_MAGIC.size())))
        return {};
    QByteArray file(bytes.constData(), bytes.size());
    putCrc(file, footer, 16);
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + footer + 12);
    if (length > quint64(footer - CARDS_SET_HEADER_SIZE))
        return file;
    const qsizetype overhead = CARDS_SET_RECORD_HEADER_SIZE + CARDS_SET_RECORD_CRC_SIZE;
    for (qsizetype at = footer - qsizetype(length); footer - at >= overhead;) {
        const quint32 data = qFromLittleEndian<quint32>(file.constData() + at + 8);
        if (data > quint64(footer - at - overhead))
            break;
        putCrc(file, at, CARDS_SET_RECORD_HEADER_SIZE + qsizetype(data));
        at += overhead + qsizetype(data);
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::startApplication(argc, argv);
    fuzzsupport::makeCorpusIfAsked(*argc, *argv, reliability::cardsSetSeeds());
    fuzzsupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    // The file functions are thin wrappers over the buffer ones; one input
    // in sixteen, chosen by content so a run replays the same way, goes
    // through them too.
    const bool throughFiles = qHash(bytes) % 16 == 0;
    fuzzsupport::abortOn(
        reliability::checkCardsSetFile(bytes, throughFiles ? fuzzsupport::scratchFolder() : QString()));
    if (const QByteArray fixed = withExtensionChecksums(bytes); !fixed.isEmpty() && fixed != bytes)
        fuzzsupport::abortOn(reliability::checkCardsSetFile(fixed));
    return 0;
}
