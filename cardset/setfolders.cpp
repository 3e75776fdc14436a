#include "setfolders.h"

#include <QStandardPaths>

QString userSetsPath()
{
    // The generic location, not the program's own: the editor saves here and
    // the game lists it, and the two programs have different names.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zelki/CardsSets/");
}
