#pragma once

#include "programsetup.h"

#include <QByteArrayList>
#include <QString>

namespace zelki {

// What Zelki's command line asks for: the window, or an answer printed
// before the program ends without one. The game opens no file.
struct CommandLine {
    CommandLineAnswer answer;
};

// Reads `arguments` (the program's name first), as the system handed them
// over. The help names the two folders whose sets the game lists: the
// shipped ones in `setsPath`, the user's own in `userPath`. Needs the
// application object; Qt's own texts are French once the program is set up
// (setUpProgram).
CommandLine readCommandLine(const QByteArrayList &arguments, const QString &setsPath, const QString &userPath);

} // namespace zelki
