#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What must hold for any bytes handed to the card-set readers or the picture
// import: the call returns true; or false with the caller's pictures and
// name untouched; or raises one of the library's typed errors with the
// pictures untouched. Shared by the fuzz targets and the hostile-file tests.
namespace reliability {

struct Verdict {
    QString violation;  // empty when every outcome was an allowed one
    QString outcome;    // "true", "false" or the error's class, e.g. "EReadError"
};

// Reads the bytes as a card-set file with readCardsSetName and readCardsSet
// over a buffer, and compares the two. With a folder, also writes them there
// and checks that ReadCardsSetName and LoadCardsSet answer the same.
Verdict checkCardsSetFile(const QByteArray &file, const QString &folder = {});

inline const QStringList pictureExtensions = {".bmp", ".jpg", ".jpeg", ".png"};

// Writes the bytes to a file with the extension in the folder and imports it
// into slot 3 and into slot 10 of a filled set; outcome is that of slot 3.
Verdict checkPictureFile(const QByteArray &file, const QString &extension, const QString &folder);

} // namespace reliability
