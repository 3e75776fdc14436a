#include "dialogs.h"
#include "gamewindow.h"

#include <QApplication>
#include <chrono>
#include <random>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelki"));

    const auto clock = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = std::random_device{}() ^ static_cast<std::mt19937::result_type>(clock);

    QtDialogs dialogs;
    zelki::TForm1 window(dialogs, seed);
    if (!window.started())
        return 1;
    window.show();
    return app.exec();
}
