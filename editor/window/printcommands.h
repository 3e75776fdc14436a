#pragma once

#include "cardprinting.h"
#include "dialogs.h"

#include <QObject>
#include <QPageSize>

#include <functional>

class QAction;
class QMenu;
class QPrinter;

namespace deckwright {

// "Imprimer les cartes…" and "Exporter les cartes en PDF…": the set's cards
// printed through Qt's print preview, or written as a PDF, laid out and
// painted by the printing library. The choices made last (card size, backs,
// turning of the sheet, the PDF's paper and file) are offered again.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    // `deck` gives the set's cards as they are when a command runs.
    PrintCommands(QWidget *window, Dialogs &dialogs, std::function<PrintDeck()> deck);

    void addTo(QMenu *menu);
    void setEnabled(bool enabled);

    // The handlers, connected through the guard.
    void PrintCards1Click();
    void ExportPdf1Click();
    // The export's work without its dialogs, with the choices made last.
    void exportPdf(const QString &path);

    QAction *printAction() const { return PrintCards1; }
    QAction *exportAction() const { return ExportPdf1; }
    const PrintOptions &options() const { return m_options; }

private:
    // The printer's own duplex setting, when it has one, says how the sheet
    // turns: the user may have changed it in the printer's dialog.
    PrintOptions optionsFor(const QPrinter &printer) const;

    QWidget *m_window;
    Dialogs &m_dialogs;
    std::function<PrintDeck()> m_deck;
    QAction *PrintCards1 = nullptr;
    QAction *ExportPdf1 = nullptr;
    PrintOptions m_options;
    QPageSize m_paper = defaultPaper();
    FileDialogState ExportDialog1;
};

} // namespace deckwright
