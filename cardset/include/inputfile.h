#pragma once

#include <QByteArray>
#include <QString>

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

// Reads a whole picture file, opened as openInputFile does. Throws
// EFOpenError (also for a FIFO, device or folder), EReadError (also for a
// file larger than maxPictureFileSize, or when memory runs out).
QByteArray readWholeFile(const QString &fileName);
