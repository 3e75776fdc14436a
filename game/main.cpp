#include "gamecommandline.h"
#include "dialogs.h"
#include "gamewindow.h"
#include "programsetup.h"
#include "setfolders.h"

#include <QApplication>
#include <chrono>
#include <random>

int main(int argc, char *argv[])
{
    const ProgramIdentity program{QStringLiteral("Zelki"), QStringLiteral(ZELKI_VERSION),
                                  QStringLiteral("io.github.zelki.Zelki")};
    const auto line = readCommandLineWithoutDisplay(argc, argv, program, [](const QByteArrayList &arguments) {
        return zelki::readCommandLine(arguments, zelki::TForm1::defaultSetsPath(), userSetsPath());
    });
    if (line.answer.given)
        return printAnswer(line.answer);
    QApplication app(argc, argv);
    setUpProgram(app, program);

    const auto clock = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = std::random_device{}() ^ static_cast<std::mt19937::result_type>(clock);
    QtDialogs dialogs;
    zelki::TForm1 window(dialogs, seed);
    if (!window.started())
        return 1;
    window.show();
    return app.exec();
}
