#pragma once

#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <functional>

// Lists the entries of a folder whose names carry an extension, as paths
// relative to that folder, optionally through the whole subtree. The paths
// are the bytes the file system gave: a name that is not valid text in the
// user's encoding (Latin-1 on a UTF-8 system) still opens the file it names.
// QFile::decodeName makes a caption of one, never a path.
class TPathScanner {
public:
    QString RootPath;   // ends with "/"
    QString Extension;  // with its leading dot, compared byte for byte
    bool FilterByExtension = false;
    bool Recursive = false;

    int64_t DirCount = 0;  // subfolders descended into by the last scan
    int64_t FileCount = 0; // entries listed by the last scan
    int64_t TotalSize = 0; // their sizes in bytes

    // Called after every tenth entry of a folder so that a long scan does not
    // freeze the application. The default lets a running QCoreApplication
    // process its pending events, and does nothing without one.
    std::function<void()> ProcessEvents;

    // Appends what it finds to `list`, never clearing it; resets the counters.
    void Scan(QByteArrayList &list);
    // `directory` is RootPath or RootPath + a relative subfolder path + "/".
    void ScanDirectory(QByteArrayList &list, const QString &directory);
};
