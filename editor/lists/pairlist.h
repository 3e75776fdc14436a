#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// A teacher's list of pairs, one a line, "first;second", from which the
// editor fills the cards' faces, second faces and words in one go. Each
// side is a word or the path of a picture or photo, relative to the list's
// folder. A side is a path exactly when it ends with the extension of a
// photo (isPhotoFileName): a card's word never does.
//
// The file is UTF-8 text (a byte order mark is skipped) with LF or CR LF
// line ends; blank lines are skipped. The separator is ';', or where a line
// has none, a tab, else ',' (what spreadsheets export); a side may be held
// in double quotes, a quote inside written twice, as in CSV. Empty columns
// after the second are ignored.

inline constexpr int maxListPairs = 9;
// Nine lines of two paths each stay far below; a file picked by mistake (a
// photo, a film) is refused before it is read.
inline constexpr qint64 maxPairListFileSize = 64 * 1024;

struct PairListSide {
    QString word;    // a valid card word, or empty for a picture
    QString picture; // the picture's clean absolute path, or empty for a word

    bool isPicture() const { return !picture.isEmpty(); }
    friend bool operator==(const PairListSide &, const PairListSide &) = default;
};

struct PairListEntry {
    int line = 0; // in the file, from 1
    PairListSide first;
    PairListSide second;

    friend bool operator==(const PairListEntry &, const PairListEntry &) = default;
};

// The pairs of a list's bytes, 1 to maxListPairs of them in the file's
// order; `listPath` names the list in messages and its folder resolves the
// pictures' paths (nothing is read from the disk). Throws EDecodeError with
// a French message that names the line ("Ligne 4 : ...") for a line that is
// not a pair, or for the tenth pair; one naming the file for a list that is
// not UTF-8 text or holds no pair; EReadError for bytes beyond
// maxPairListFileSize.
std::vector<PairListEntry> parsePairList(const QByteArray &bytes, const QString &listPath);

// Reads the file `listPath` (a regular file only, as cardset's inputfile.h
// opens it) and parses it. Throws EFOpenError and EReadError too.
std::vector<PairListEntry> readPairList(const QString &listPath);
