#include "setmenu.h"

#include "zdkapi.h"

#include <QFileInfo>

namespace zelki {

bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images)
{
    QString name;
    return LoadCardsSet(nativePath, shownPath, images, name);
}

QString setCaption(const QByteArray &nativePath, const QString &shownPath)
{
    QString name;
    try {
        if (ReadCardsSetName(nativePath, shownPath, name))
            return name;
    } catch (const EZdkError &) {
        // Not the guard's to report: one unreadable set must not cost the
        // menu its other items. Its caption tells it apart, and choosing it
        // shows the error.
    }
    return QFileInfo(shownPath).fileName();
}

QString menuText(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (const QChar c : caption) {
        if (c == QLatin1Char('&'))
            text += QLatin1String("&&");
        else if (c.category() == QChar::Other_Control)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    return text;
}

bool isDefaultSetName(const QString &caption)
{
    return caption.contains(QLatin1String("(defaut)"));
}

} // namespace zelki
