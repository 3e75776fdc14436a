/*
 * Starts the editor: sets up the application, then either prints the command line's answer and
 * ends, or shows the window, offers interrupted saves, opens the given set and runs the event
 * loop.
 */
#include "commandline.h"
#include "editorwindow.h"
#include "frenchqt.h"
#include "programicon.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Deckwright"));
    QApplication::setApplicationVersion(QStringLiteral(DECKWRIGHT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zelki.Deckwright"));
    QApplication::setWindowIcon(programIcon(QStringLiteral("io.github.zelki.Deckwright")));
    installFrenchQt(app);
    keepRunningPastFileSizeLimit();
    const deckwright::CommandLine line = deckwright::readCommandLine(QApplication::arguments());
    if (line.answered)
        return deckwright::printAnswer(line);
    // Declared before the form that is given it, so it is destroyed after it.
    QtDialogs dialogs;
    deckwright::TForm1 Form1(dialogs);
    Form1.show();
    Form1.offerInterruptedSaves();
    deckwright::openGivenSet(Form1, dialogs, line);
    return app.exec();
}
