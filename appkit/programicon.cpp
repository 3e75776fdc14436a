#include "programicon.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

namespace {

class FirstFrameWatch final : public QObject {
public:
    explicit FirstFrameWatch(const QString &appId)
        : m_appId(appId)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow *>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The window paints inside its handling of this event; the icon
            // follows once that is done.
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(programIcon(m_appId));
                deleteLater();
            });
        }
        return false;
    }

private:
    const QString m_appId;
};

} // namespace

QIcon programIcon(const QString &appId)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Named as PNG and read as PNG only: guessing the format would make
        // Qt load every image-format plugin installed to ask each of them.
        QImageReader reader(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(appId), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

void setProgramIconAfterFirstFrame(const QString &appId)
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *watch = new FirstFrameWatch(appId);
    watch->setParent(app);
    app->installEventFilter(watch);
}
