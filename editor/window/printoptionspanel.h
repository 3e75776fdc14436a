#pragma once

#include "printdeck.h"
#include "printlayout.h"

#include <QDialog>
#include <QPageSize>
#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace deckwright {

// The choices of a print: the cards' size, whether the backs are printed
// and how the sheet is turned over for them, and for a PDF the paper; with
// a word on which cards will print soft. A printer's paper is chosen in its
// own dialogs, so the paper is offered only when `paper` is given.
class PrintOptionsPanel : public QWidget {
    Q_OBJECT
public:
    // The panel keeps a reference to `deck`, which outlives it.
    PrintOptionsPanel(const PrintOptions &options, const PrintDeck &deck, const std::optional<QPageSize> &paper,
                      QWidget *parent = nullptr);

    PrintOptions options() const;
    QPageSize paper() const;

    // What the panel says of the cards that print soft.
    static QString softNote(const PrintDeck &deck, bool facesOnly);

    QComboBox *sizeBox() const { return m_size; }
    QCheckBox *facesOnlyBox() const { return m_facesOnly; }
    QComboBox *flipBox() const { return m_flip; }
    QComboBox *paperBox() const { return m_paper; }
    QLabel *softLabel() const { return m_soft; }

    // A4 and Letter, in the order the paper box offers them.
    static const QList<QPageSize::PageSizeId> &papers();

signals:
    void changed();

private:
    const PrintDeck &m_deck;
    QComboBox *m_size = nullptr;
    QCheckBox *m_facesOnly = nullptr;
    QComboBox *m_flip = nullptr;
    QComboBox *m_paper = nullptr;
    QLabel *m_soft = nullptr;
};

// "Exporter les cartes en PDF": the panel with its paper, OK and Annuler.
class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    PrintOptionsDialog(const PrintOptions &options, const QPageSize &paper, const PrintDeck &deck, QWidget *parent);
    PrintOptionsPanel *panel() const { return m_panel; }

private:
    PrintOptionsPanel *m_panel = nullptr;
};

} // namespace deckwright
