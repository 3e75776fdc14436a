#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QMimeData;

namespace deckwright {

// The addresses that `data` carries (a drop, the clipboard), read from its
// list as the standard has it: a line starting with "#" is a comment, which
// Qt 6.4 takes for one more address.
QList<QUrl> offeredAddresses(const QMimeData *data);

// What a paste offers a slot: the one local file it names, or why nothing
// can be pasted, in French, for the user.
struct PastedFile {
    QString path;
    QString refusal;
};

// Reads the clipboard's `data` for a slot: one file's address, or a plain
// text holding one absolute path to a file, as a file manager or a terminal
// copies it. Anything else (several files, an address on another computer,
// a picture without its file, a folder, other text) is refused with its
// reason.
PastedFile pastedFile(const QMimeData *data);

} // namespace deckwright
