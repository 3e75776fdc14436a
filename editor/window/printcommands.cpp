/*
 * Runs the commands that print a set's cards or write them to a PDF, leaving layout and painting
 * to the printing library. Both start from the choices kept in m_options and store new ones there,
 * so each command opens with what was last chosen in either. Printing shows a preview whose pages
 * are drawn again when the options change; exporting asks for options, then a file, then writes.
 * When preview pages are painted, a duplex mode set on the QPrinter overrides the kept flip.
 */
#include "printcommands.h"

#include "guard.h"
#include "printoptionspanel.h"
#include "printpreviewinsides.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>

namespace deckwright {

namespace {

// A duplex printer turns the sheet as the backs were laid out for; faces
// alone go on one side of each sheet.
void setDuplex(QPrinter &printer, const PrintOptions &options)
{
    if (options.facesOnly)
        printer.setDuplex(QPrinter::DuplexNone);
    else
        printer.setDuplex(options.flip == DuplexFlip::LongEdge ? QPrinter::DuplexLongSide : QPrinter::DuplexShortSide);
}

// The set's name as a file name in the user's documents.
QString suggestedPdf(const QString &setName)
{
    // A slash would read as a folder, so "Rome/Gaule" gives "Rome-Gaule.pdf"; an empty name, or
    // one starting with a dot, which Unix hides, becomes "Cartes.pdf".
    QString name = setName.trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Cartes");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PrintCommands::PrintCommands(QWidget *window, Dialogs &dialogs, std::function<PrintDeck()> deck)
    : QObject(window)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_deck(std::move(deck))
{
    ExportDialog1.mode = FileDialogState::Mode::Save;
    ExportDialog1.filter = qtFilterFromPairs(QStringLiteral("Document PDF|*.pdf"));
    ExportDialog1.defaultSuffix = QStringLiteral("pdf");

    PrintCards1 = new QAction(QStringLiteral("&Imprimer les cartes…"), window);
    PrintCards1->setObjectName(QStringLiteral("PrintCards1"));
    PrintCards1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ExportPdf1 = new QAction(QStringLiteral("&Exporter les cartes en PDF…"), window);
    ExportPdf1->setObjectName(QStringLiteral("ExportPdf1"));
    connectGuarded(PrintCards1, &QAction::triggered, window, dialogs, [this] { PrintCards1Click(); });
    connectGuarded(ExportPdf1, &QAction::triggered, window, dialogs, [this] { ExportPdf1Click(); });
}

void PrintCommands::addTo(QMenu *menu)
{
    menu->addAction(PrintCards1);
    menu->addAction(ExportPdf1);
}

void PrintCommands::setEnabled(bool enabled)
{
    PrintCards1->setEnabled(enabled);
    ExportPdf1->setEnabled(enabled);
}

// Copies the kept options and lets the printer's duplex mode replace the flip. Other modes, such
// as the DuplexNone set for faces alone, leave the kept flip as it is.
PrintOptions PrintCommands::optionsFor(const QPrinter &printer) const
{
    PrintOptions options = m_options;
    if (printer.duplex() == QPrinter::DuplexLongSide)
        options.flip = DuplexFlip::LongEdge;
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        options.flip = DuplexFlip::ShortEdge;
    return options;
}

void PrintCommands::PrintCards1Click()
{
    // One copy of the deck serves the whole preview. The panel and the paint handler refer to it,
    // so it is declared before the preview and destroyed after it.
    const PrintDeck deck = m_deck();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(deck.name);
    printer.setCreator(QStringLiteral("Deckwright"));
    setDuplex(printer, m_options);

    QPrintPreviewDialog preview(&printer, m_window);
    preview.setWindowTitle(QStringLiteral("Imprimer les cartes"));
    // Tall enough to show a whole page with the options beneath it.
    if (const QScreen *screen = m_window->screen()) {
        const QRect room = screen->availableGeometry();
        preview.resize(std::min(room.width(), 900), room.height() * 9 / 10);
    }
    // If there is no place for the panel beneath the pages, it is deleted and the preview runs
    // with m_options unchanged.
    auto *panel = new PrintOptionsPanel(m_options, deck, std::nullopt, &preview);
    if (!addBeneathPreview(preview, panel))
        delete panel;
    else
        connectGuarded(panel, &PrintOptionsPanel::changed, &preview, m_dialogs, [this, panel, &printer, &preview] {
            m_options = panel->options();
            // The printer must have the new flip before the pages are redrawn: optionsFor reads it
            // back, so a change from long to short edge would otherwise still be painted for the
            // long edge.
            setDuplex(printer, m_options);
            if (QPrintPreviewWidget *pages = previewPagesOf(preview))
                pages->updatePreview();
        });
    connectGuarded(&preview, &QPrintPreviewDialog::paintRequested, &preview, m_dialogs,
                   [this, &deck](QPrinter *device) { printCards(*device, deck, optionsFor(*device)); });
    m_dialogs.runDialog(preview);
}

void PrintCommands::ExportPdf1Click()
{
    const PrintDeck deck = m_deck();
    PrintOptionsDialog options(m_options, m_paper, deck, m_window);
    if (!m_dialogs.runDialog(options))
        return;
    // Kept before a file is chosen, so cancelling the file dialog does not lose them.
    m_options = options.panel()->options();
    m_paper = options.panel()->paper();

    // The file dialog works on a copy, which replaces ExportDialog1 only once a file is chosen. A
    // cancelled first export thus leaves no suggested name behind, and the next one builds it
    // afresh from the set's name.
    FileDialogState asked = ExportDialog1;
    if (asked.lastFile.isEmpty())
        asked.lastFile = suggestedPdf(deck.name);
    const QString fileName = m_dialogs.chooseFile(m_window, asked);
    if (fileName.isEmpty())
        return;
    ExportDialog1 = asked;
    exportPdf(fileName);
}

void PrintCommands::exportPdf(const QString &path)
{
    {
        // The inner block restores the cursor before the message below waits for the user; the
        // destructor does so too if the export throws.
        const WaitCursor busy;
        exportCardsPdf(path, m_deck(), m_options, m_paper);
    }
    m_dialogs.information(m_window, QStringLiteral("Les cartes sont exportées dans « %1 ».\n\nPour qu'elles gardent "
                                                   "leur taille, imprimez-les en taille réelle (100 %), non ajustées "
                                                   "à la page.")
                                        .arg(path));
}

} // namespace deckwright
