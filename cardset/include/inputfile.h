#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// A file name typed by a user or listed in a folder may name anything the
// folder can hold: a FIFO, a device, a link to one. Opening must never block
// and only a regular file may be read, so every input of the library and of
// the windows is opened here.
enum class InputStatus { Opened, Missing, NotRegular };

// Opens `file` read-only and unbuffered on `nativePath`, the name as the file
// system holds it (QFile::encodeName of a typed name, or the bytes a folder
// listing gave). Missing: no such file. NotRegular: a FIFO, device, folder or
// socket, left closed (and, but for a race, never opened at all: opening
// some devices does something). Throws EFOpenError naming `shownName`, with
// the cause in French, for any other failure.
InputStatus openInputFile(QFile &file, const QByteArray &nativePath, const QString &shownName);

// The bytes the file system knows a file by, from its name as text: what
// QFile::encodeName gives, unless that names nothing and the name holds
// U+FFFD. A name made of bytes that are not UTF-8 (an old Latin-1
// "café.jpg") reads with U+FFFD in their place, wherever it was read (a
// file dialog, a dropped or pasted address), and no longer encodes back to
// them: each part of the path that holds one is then looked up among the
// names of its folder that read the same. Empty when several do: no text
// names that file (openers say so with ambiguousFileNameText()).
QByteArray nativeFileName(const QString &fileName);

// How many names in the folder `folder` are not UTF-8: Qt's listings,
// and so its file dialog, leave them out.
int namesNotInUtf8(const QString &folder);

// How a long read reports: `done` bytes of about `expected` (what the file
// system said at the start); false stops the reading.
using ReadProgress = std::function<bool(qint64 done, qint64 expected)>;

// Reads the whole file at `nativePath`, opened as openInputFile does, and
// refuses it once it holds more than `limit` bytes, `tooLarge` giving the
// cause (a phrase, as errors.h's helpers take it). nullopt when `progress`
// stopped the reading. Throws EFOpenError naming `shownName` (also for a
// FIFO, device or folder), EReadError (a failed read, the size, memory
// running out), each with its cause in French.
std::optional<QByteArray> readInputFile(const QByteArray &nativePath, const QString &shownName, qint64 limit,
                                        const QString &tooLarge, const ReadProgress &progress = {});

// A picture file (by nativeFileName) read whole as readInputFile does,
// refused past maxPictureFileSize.
QByteArray readWholeFile(const QString &fileName);
