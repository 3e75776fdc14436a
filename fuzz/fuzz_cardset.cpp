// Arbitrary bytes as a card-set file, through both readers.

#include "fuzzsupport.h"

#include <QHash>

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
    return 0;
}
