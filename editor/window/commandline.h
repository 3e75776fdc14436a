#pragma once

#include <QString>
#include <QStringList>

class Dialogs;

namespace deckwright {

class TForm1;

// What Deckwright's command line asks for: either a window, perhaps with a
// set to open in it, or an answer (the help, the version, a mistake) that is
// printed before the program ends without a window.
struct CommandLine {
    QString setPath;      // the set to open at start; empty for a new one
    bool answered = false;
    int exitCode = 0;
    QString answer;       // for the standard output, or the error output when exitCode is not 0
};

// Reads `arguments` (the program's name first). The texts of Qt's own
// options are French once installFrenchQt() has run.
CommandLine readCommandLine(const QStringList &arguments);

// Prints the answer where it belongs and gives the exit code.
int printAnswer(const CommandLine &line);

// Opens the set named on the command line as "Ouvrir un set de cartes"
// would, with the same messages, inside the guard; the window must exist.
void openGivenSet(TForm1 &window, Dialogs &dialogs, const CommandLine &line);

} // namespace deckwright
