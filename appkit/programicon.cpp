#include "programicon.h"

#include <QFile>

QIcon programIcon(const QString &appId)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(appId);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}
