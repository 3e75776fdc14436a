// Shows the program's file dialog on a folder, as the programs set it up,
// and prints what its detailed list says, one line per row: name, size,
// type and date, separated by tabs. `dialogtexts FOLDER`; run by
// tst_frenchqt under one locale after another.
#include "dialogs.h"
#include "filedialoginsides.h"
#include "programsetup.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTreeView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpProgram(app, {QStringLiteral("Deckwright"), QStringLiteral("1.0"), QStringLiteral("io.github.zelki.Deckwright")});
    if (argc != 2)
        return 2;
    FileDialogState state;
    state.filter = qtFilterFromPairs(QStringLiteral("Tous|*"));
    state.startFolder = QString::fromLocal8Bit(argv[1]);
    QFileDialog dialog;
    prepareFileDialog(dialog, state);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();

    const QTreeView *details = FileDialogInsides(dialog).details();
    if (!details)
        return 3;
    const QAbstractItemModel *model = details->model();
    // The list fills in from another thread: wait until every row has its type.
    const auto rows = [&] {
        QStringList lines;
        const QModelIndex folder = details->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(folder); ++column)
                cells << model->index(row, column, folder).data().toString();
            if (cells.value(FileDialogInsides::typeColumn).isEmpty())
                return QStringList();
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines;
    };
    QStringList lines;
    for (QDeadlineTimer deadline(10000); lines.size() < 2 && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        lines = rows();
    }
    lines.sort();
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}
