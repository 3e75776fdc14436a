#include "commandline.h"
#include "editorwindow.h"
#include "programsetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const ProgramIdentity program{QStringLiteral("Deckwright"), QStringLiteral(DECKWRIGHT_VERSION),
                                  QStringLiteral("io.github.zelki.Deckwright")};
    const auto line = readCommandLineWithoutDisplay(argc, argv, program, deckwright::readCommandLine);
    if (line.answer.given)
        return printAnswer(line.answer);
    QApplication app(argc, argv);
    setUpProgram(app, program);
    QtDialogs dialogs;
    deckwright::TForm1 Form1(dialogs);
    Form1.show();
    Form1.offerInterruptedSaves();
    deckwright::openGivenSet(Form1, dialogs, line);
    return app.exec();
}
