#pragma once

#include "zdkapi.h"

#include <QByteArray>
#include <QString>

namespace zelki {

// A set file is named by the bytes its folder listing gave, which open it;
// their decoded text only ever shows it, since a name that is not valid in
// the user's encoding would decode into another file's name.

// Loads the set at `nativePath` into `images` and what its extension holds
// into `extras`. False, both untouched, when there is no such file, it is
// not a regular file, or it is not a card-set file. A damaged extension
// costs only what it held: the game plays the rest, as a classic set when
// nothing of it is left. Throws the library's errors, naming `shownPath`.
bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images,
                 TCardSetExtras &extras);

// Whether `nativePath` is a regular file, or a link to one: only those can be
// sets, whatever their name says.
bool isRegularFile(const QByteArray &nativePath);

// The caption of a set's menu item: the set's name, or its file name when
// the name cannot be read (not a card-set file, unreadable), so that one bad
// file neither hides behind another set's name nor stops the start-up.
QString setCaption(const QByteArray &nativePath, const QString &shownPath);

// Sets whose name carries this mark are the default set's candidates.
bool isDefaultSetName(const QString &caption);

} // namespace zelki
