#include "editorwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Deckwright"));
    QtDialogs dialogs;
    deckwright::TForm1 Form1(dialogs);
    Form1.show();
    return app.exec();
}
