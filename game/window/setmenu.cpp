#include "setmenu.h"

#include "zdkapi.h"

namespace zelki {

QString setCaption(const QString &setsPath, const QString &fileName)
{
    QString name;
    try {
        if (ReadCardsSetName(setsPath + fileName, name))
            return name;
    } catch (const EZdkError &) {
        // Reported by its caption alone: the set fails loudly only when chosen.
    }
    return fileName;
}

QString menuText(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool isDefaultSetName(const QString &caption)
{
    return caption.contains(QLatin1String("(defaut)"));
}

} // namespace zelki
