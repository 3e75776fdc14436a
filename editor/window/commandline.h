#pragma once

#include "programsetup.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

class Dialogs;

namespace deckwright {

class TForm1;

// What Deckwright's command line asks for: either a window, perhaps with a
// set to open in it, or an answer printed before the program ends without
// one.
struct CommandLine {
    CommandLineAnswer answer;
    // The set to open at start as it was given (a path or an address), to
    // name it in messages; empty for a new set.
    QString given;
    // The file it names on this computer, exactly the bytes the file system
    // knows it by; empty when `given` is an address of another kind.
    QByteArray nativePath;
};

// Reads `arguments` (the program's name first), as the system handed them
// over. Needs the application object; the texts of Qt's own options are
// French once the program is set up (setUpProgram).
CommandLine readCommandLine(const QByteArrayList &arguments);

// Opens the set named on the command line as "Ouvrir un set de cartes"
// would, inside the guard; the window must exist. A name that leads to no
// file, to a folder or to another computer is told as such, naming it.
void openGivenSet(TForm1 &window, Dialogs &dialogs, const CommandLine &line);

} // namespace deckwright
