#pragma once

#include <QString>

namespace zelki {

// The caption of a set's menu item: the set's name, or its file name when
// the name cannot be read (not a card-set file, unreadable), so that one bad
// file neither hides behind another set's name nor stops the start-up.
QString setCaption(const QString &setsPath, const QString &fileName);

// Qt reads "&" in a menu text as the mnemonic marker; a set's name shows it.
QString menuText(const QString &caption);

// Sets whose name carries this mark start checked in the menu, all of them.
bool isDefaultSetName(const QString &caption);

} // namespace zelki
