/*
 * Builds the form that offers the choices of a print, and the dialog that wraps it for the PDF
 * export. The controls themselves hold the state: the constructor fills them from the given
 * options, and options() and paper() read them back, so the order of a box's entries must mean the
 * same in both directions. A change in a control emits changed(), by which time the note on soft
 * cards is up to date.
 */
#include "printoptionspanel.h"

#include "dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace deckwright {

namespace {

// Captions anything but Letter as A4, so a paper added to papers() needs its own case here.
QString paperCaption(QPageSize::PageSizeId id)
{
    return id == QPageSize::Letter ? QStringLiteral("Lettre US (21,6 × 27,9 cm)") : QStringLiteral("A4 (21 × 29,7 cm)");
}

} // namespace

const QList<QPageSize::PageSizeId> &PrintOptionsPanel::papers()
{
    static const QList<QPageSize::PageSizeId> ids{QPageSize::A4, QPageSize::Letter};
    return ids;
}

PrintOptionsPanel::PrintOptionsPanel(const PrintOptions &options, const PrintDeck &deck,
                                     const std::optional<QPageSize> &paper, QWidget *parent)
    : QWidget(parent)
    , m_deck(deck)
{
    setObjectName(QStringLiteral("PrintOptionsPanel"));
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    m_size = new QComboBox(this);
    // Added in the order of printCardSizes, so the box's index is cardSize itself, here and in
    // options().
    for (const PrintCardSize &size : printCardSizes)
        m_size->addItem(size.caption());
    m_size->setCurrentIndex(options.cardSize);
    form->addRow(QStringLiteral("&Taille des cartes :"), m_size);

    m_facesOnly = new QCheckBox(QStringLiteral("&Faces seulement, sans les dos"), this);
    m_facesOnly->setChecked(options.facesOnly);
    form->addRow(QString(), m_facesOnly);

    m_flip = new QComboBox(this);
    // Index 0 is the long edge and 1 the short one; options() relies on this order.
    m_flip->addItem(QStringLiteral("la feuille tourne sur son bord long"));
    m_flip->addItem(QStringLiteral("la feuille tourne sur son bord court"));
    m_flip->setCurrentIndex(options.flip == DuplexFlip::LongEdge ? 0 : 1);
    m_flip->setEnabled(!options.facesOnly);
    form->addRow(QStringLiteral("&Recto verso :"), m_flip);

    if (paper) {
        m_paper = new QComboBox(this);
        for (QPageSize::PageSizeId id : papers())
            m_paper->addItem(paperCaption(id));
        // For a paper not offered, indexOf gives -1, which max raises to 0, the A4 entry.
        m_paper->setCurrentIndex(std::max(0, int(papers().indexOf(paper->id()))));
        form->addRow(QStringLiteral("&Papier :"), m_paper);
        connect(m_paper, &QComboBox::currentIndexChanged, this, &PrintOptionsPanel::changed);
    }

    m_soft = new QLabel(softNote(deck, options.facesOnly), this);
    m_soft->setObjectName(QStringLiteral("softNote"));
    m_soft->setWordWrap(true);
    form->addRow(m_soft);

    connect(m_size, &QComboBox::currentIndexChanged, this, &PrintOptionsPanel::changed);
    connect(m_flip, &QComboBox::currentIndexChanged, this, &PrintOptionsPanel::changed);
    // The disabled flip box keeps its index, so options() still reports the earlier choice.
    // changed() comes last, when the flip box and the note already match the checkbox.
    connect(m_facesOnly, &QCheckBox::toggled, this, [this](bool facesOnly) {
        m_flip->setEnabled(!facesOnly);
        m_soft->setText(softNote(m_deck, facesOnly));
        emit changed();
    });
}

PrintOptions PrintOptionsPanel::options() const
{
    PrintOptions options;
    options.cardSize = m_size->currentIndex();
    options.facesOnly = m_facesOnly->isChecked();
    options.flip = m_flip->currentIndex() == 0 ? DuplexFlip::LongEdge : DuplexFlip::ShortEdge;
    return options;
}

QPageSize PrintOptionsPanel::paper() const
{
    // A4 is also the answer when the panel was built without a paper box.
    return QPageSize(m_paper ? papers().value(m_paper->currentIndex(), QPageSize::A4) : QPageSize::A4);
}

QString PrintOptionsPanel::softNote(const PrintDeck &deck, bool facesOnly)
{
    const QStringList softCaptions = deck.softCaptions(facesOnly);
    // Tested first because a deck with nothing to print would also pass the next test, 0 being
    // equal to 0, and be called all soft. With 12 printed pictures, 12 soft captions give the
    // second text, and 3 give the last one, which lists them.
    if (softCaptions.isEmpty())
        return QStringLiteral("Toutes les cartes seront nettes sur le papier.");
    if (softCaptions.size() == deck.printedPictures(facesOnly).size())
        return QStringLiteral("Toutes les cartes seront floues sur le papier : le set n'a d'elles que des images "
                              "de 100 × 160 pixels.");
    return QStringLiteral("Ces cartes seront floues sur le papier, le set n'ayant d'elles qu'une image de "
                          "100 × 160 pixels : %1.")
        .arg(softCaptions.join(QStringLiteral(", ")));
}

PrintOptionsDialog::PrintOptionsDialog(const PrintOptions &options, const QPageSize &paper, const PrintDeck &deck,
                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exporter les cartes en PDF"));
    auto *layout = new QVBoxLayout(this);
    m_panel = new PrintOptionsPanel(options, deck, paper, this);
    layout->addWidget(m_panel);
    layout->addWidget(okCancelButtons(*this));
}

} // namespace deckwright
