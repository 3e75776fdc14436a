// Arbitrary bytes as a picture file under each extension the import takes.

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::startApplication(argc, argv);
    fuzzsupport::makeCorpusIfAsked(*argc, *argv, reliability::pictureSeeds());
    fuzzsupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    for (const QString &extension : reliability::pictureExtensions)
        fuzzsupport::abortOn(reliability::checkPictureFile(bytes, extension, fuzzsupport::scratchFolder()));
    return 0;
}
