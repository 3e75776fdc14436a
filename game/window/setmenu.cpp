#include "setmenu.h"

#include "inputfile.h"

#include <QFile>
#include <QFileInfo>

namespace zelki {

namespace {

// False when there is nothing a set could be read from; the file is open
// otherwise.
bool openSetFile(QFile &file, const QByteArray &nativePath, const QString &shownPath)
{
    return openInputFile(file, nativePath, shownPath) == InputStatus::Opened;
}

} // namespace

bool loadSetFile(const QByteArray &nativePath, const QString &shownPath, TCardImages &images)
{
    QFile file;
    if (!openSetFile(file, nativePath, shownPath))
        return false;
    QString name;
    return readCardsSet(file, images, name, shownPath);
}

QString setCaption(const QByteArray &nativePath, const QString &shownPath)
{
    QString name;
    try {
        QFile file;
        if (openSetFile(file, nativePath, shownPath) && readCardsSetName(file, name, shownPath))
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
