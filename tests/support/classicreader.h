#pragma once

// A card-set file read the only way a reader of the classic layout knows it,
// written apart from the library so that it shares none of its code: the
// header magic, the trailer found from the end alone, and each entry's
// picture taken where it stands. Whatever the library adds to the file must
// leave what this reader finds unchanged.

#include <QByteArray>
#include <QImage>
#include <array>
#include <optional>

namespace classic {

struct ClassicSet {
    QByteArray name; // the name's bytes, Windows-1252, at most 31
    std::array<QByteArray, 10> streams; // slot k's bytes as the last entry naming it says
    std::array<QImage, 10> pictures;    // those bytes decoded by Qt's own PNG reader
};

// Nothing when the bytes are no card-set file: too short for a header and a
// trailer, a magic that differs, an entry past the end or beyond slot 9.
std::optional<ClassicSet> readClassicSet(const QByteArray &file);

} // namespace classic
