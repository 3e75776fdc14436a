#include "setfiles.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace zelki {

bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images,
                 TCardSetExtras &extras)
{
    QString name;
    // What a damaged extension lost is the editor's to tell; a player can
    // do nothing about it.
    QStringList dropped;
    return LoadCardsSet(nativePath, shownPath, images, name, extras, dropped);
}

bool isRegularFile(const QByteArray &nativePath)
{
    struct stat info {};
    return stat(nativePath.constData(), &info) == 0 && S_ISREG(info.st_mode);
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

bool isDefaultSetName(const QString &caption)
{
    return caption.contains(QLatin1String("(defaut)"));
}

} // namespace zelki
