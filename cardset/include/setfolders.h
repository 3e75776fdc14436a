#pragma once

#include <QString>

// The folder of a user's own card sets, "~/.local/share/zelki/CardsSets/" on
// a usual desktop: the shipped sets beside the executable may sit in a folder
// only root can write. Ends with "/". Not created here.
QString userSetsPath();
