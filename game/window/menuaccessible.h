#pragma once

#include <QString>

class QAction;

namespace zelki {

// Gives a menu's `item` a description that screen readers read while the
// item is greyed, saying why it is; Qt's own menu items carry none. The keys
// may rest on the greyed items of that menu, so that the reason is heard.
// `item` must belong to one menu; set before anything asks Qt about it.
void setGreyedReason(QAction *item, const QString &reason);

} // namespace zelki
