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

// The cause of a failed system call in French, as a message's second half
// ("il n'y a plus de place sur le disque"); the system's own text, with
// its number, for a cause that no French text covers.
QString systemErrorText(int errnum);

// The message's second half for a file that is not a regular one.
QString notRegularFileText();
