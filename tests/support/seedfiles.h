#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small hostile and valid inputs made from QImage at run time: the seed
// corpora of the fuzz targets and the fixed rows of the hostile-file tests.
namespace reliability {

struct SeedFile {
    QString name;       // also the file name in a corpus folder
    QByteArray bytes;
    QString expected;   // "true", "false", an error class, or empty for any allowed outcome
};

// Card-set files: valid sets and variants crafted from them byte by byte.
QList<SeedFile> cardsSetSeeds();

// Picture files for the import. `expected` holds for the extension that
// ends `name`; under the other extensions any allowed outcome will do.
QList<SeedFile> pictureSeeds();

} // namespace reliability
