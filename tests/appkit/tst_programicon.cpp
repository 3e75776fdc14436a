// The programs' icon: every size drawn for it, read without waking Qt's
// image-format plugins, and given to the windows only after their first frame.
#include "programicon.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace {

const QString gameId = QStringLiteral("io.github.zelki.Zelki");

// Whether an image-format plugin has been loaded into this process.
bool imageFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QList<int> widths(const QIcon &icon)
{
    QList<int> result;
    for (const QSize &size : icon.availableSizes())
        result << size.width();
    std::sort(result.begin(), result.end());
    return result;
}

const QList<int> allSizes{16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before anything else in this process reads a picture.
    void readsEverySizeWithoutPlugins()
    {
        QVERIFY(!imageFormatPluginLoaded());
        const QIcon icon = programIcon(gameId);
        QCOMPARE(widths(icon), allSizes);
        QVERIFY(!imageFormatPluginLoaded());
        // The pictures are the drawn ones, not blank.
        const QImage small = icon.pixmap(QSize(32, 32)).toImage();
        QVERIFY(qAlpha(small.pixel(16, 16)) > 0);
    }

    void windowsGetItAfterTheirFirstFrame()
    {
        QWidget window;
        window.resize(200, 100);
        setProgramIconAfterFirstFrame(gameId);
        QCoreApplication::processEvents();
        QVERIFY(QApplication::windowIcon().isNull());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(widths(window.windowIcon()), allSizes);
        QCOMPARE(widths(QApplication::windowIcon()), allSizes);
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
