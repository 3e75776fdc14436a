/*
 * Starts the program: sets up Qt, answers the command line, then builds the game window and runs
 * the event loop. A request for help or a stray argument ends the run before any window exists.
 */
#include "dialogs.h"
#include "frenchqt.h"
#include "gamewindow.h"
#include "programicon.h"
#include "setfolders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <chrono>
#include <cstdio>
#include <random>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelki"));
    QApplication::setApplicationVersion(QStringLiteral(ZELKI_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zelki.Zelki"));
    setProgramIconAfterFirstFrame(QStringLiteral("io.github.zelki.Zelki"));
    installFrenchQt(app);
    keepRunningPastFileSizeLimit();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Zelki, un jeu de paires : retournez les cartes deux par deux et trouvez "
                       "les neuf paires avant d'avoir épuisé vos chances.\n\n"
                       "Sets de cartes lus au démarrage :\n"
                       "  %1 (ceux du jeu, dont Default.zdk)\n"
                       "  %2 (les vôtres, faits avec Deckwright)")
            .arg(zelki::TForm1::defaultSetsPath(), userSetsPath()));
    const QCommandLineOption help = addFrenchHelpOption(parser);
    parser.addVersionOption();
    // process() exits by itself for the version option and for options it does not know, so the
    // code below sees only a command line that parsed.
    parser.process(app);
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return EXIT_SUCCESS;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // Worded and returned as Qt words and returns the parser's own errors.
        const QString message = QStringLiteral("%1: Zelki n'ouvre aucun fichier : « %2 ».\n")
                                    .arg(QCoreApplication::applicationName(), parser.positionalArguments().first());
        std::fputs(qPrintable(message), stderr);
        return EXIT_FAILURE;
    }

    const auto clock = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Mixing in the clock still varies the seed where random_device yields a fixed sequence, as
    // the standard allows.
    const auto seed = std::random_device{}() ^ static_cast<std::mt19937::result_type>(clock);

    // Declared before the window it is handed to, so that it is destroyed after it.
    QtDialogs dialogs;
    zelki::TForm1 window(dialogs, seed);
    // A window that did not start ends the run with code 1, before it is shown.
    if (!window.started())
        return 1;
    window.show();
    return app.exec();
}
