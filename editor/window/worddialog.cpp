/*
 * Turns a short text and a chosen style into a card picture, redrawn while the user edits. The
 * constructor builds the controls from the caller's values, then draws the first card; from there
 * each change of text or style goes through the same update. That update lays the text out, draws
 * it at the sharper size into m_sharp, and derives the preview, the reason shown and the state of
 * OK. The card handed to the caller comes from that stored drawing, while the text and style are
 * read back from the controls.
 */
#include "worddialog.h"

#include "dialogs.h"
#include "madewordcard.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace deckwright {

// Sets the width of the text box in average characters, not a limit on typing: a longer line
// scrolls, since wrapping is off.
static constexpr int textColumns = 34;
static constexpr QSize swatchSize{16, 16};

namespace {

// The style's ink as a bar on its background, as small as a menu's icon.
QIcon styleSwatch(WordCardStyle style)
{
    QPixmap swatch(swatchSize);
    swatch.fill(wordCardBackground(style));
    QPainter painter(&swatch);
    // With a swatch 16 wide the bar is 10 x 4 pixels, from x = 3 to 12, which leaves three pixels
    // of background on either side.
    painter.fillRect(QRect(3, 6, swatchSize.width() - 6, 4), wordCardInk(style));
    painter.setPen(QColor(Qt::darkGray));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so 16 x 16 is
    // cut to 15 x 15 to keep the right and bottom edges inside the swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

} // namespace

WordCardDialog::WordCardDialog(const QString &text, WordCardStyle style, const QString &faceCaption,
                               QWidget *parent)
    : QDialog(parent)
{
    createControls(text, style, faceCaption);
    // The controls were filled before their signals were connected, so nothing has drawn the
    // initial card or set OK yet.
    updateCard();
}

void WordCardDialog::createControls(const QString &text, WordCardStyle style, const QString &faceCaption)
{
    setWindowTitle(QStringLiteral("Carte de mots - %1").arg(faceCaption));

    auto *textLabel = new QLabel(QStringLiteral("&Texte (trois lignes au plus) :"), this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setPlainText(text);
    // Tab leaves the box, as everywhere else in the dialog; Entrée starts a line.
    m_text->setTabChangesFocus(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setAccessibleName(QStringLiteral("Texte de la carte"));
    const QFontMetrics metrics(m_text->font());
    // The frame and the document margin each take room on both sides. With a frame of 1, a margin
    // of 4 and characters averaging 7 pixels, edges is 10 and the box is 7 * 34 + 10 = 248 wide.
    const int edges = 2 * m_text->frameWidth() + 2 * int(m_text->document()->documentMargin());
    m_text->setFixedSize(metrics.averageCharWidth() * textColumns + edges,
                         metrics.lineSpacing() * wordCardMaxLines + edges);
    textLabel->setBuddy(m_text);

    auto *styleLabel = new QLabel(QStringLiteral("&Style :"), this);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("style"));
    for (WordCardStyle each : wordCardStyles)
        m_style->addItem(styleSwatch(each), wordCardStyleName(each), int(each));
    // Looked up by the stored value, so the order of wordCardStyles is free to change.
    m_style->setCurrentIndex(m_style->findData(int(style)));
    m_style->setAccessibleName(QStringLiteral("Style de la carte"));
    styleLabel->setBuddy(m_style);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    m_problem->setPalette(warning);
    // Room for the longest reason from the start, so the dialog keeps its size.
    m_problem->setFixedWidth(m_text->width());
    m_problem->setMinimumHeight(QFontMetrics(m_problem->font()).lineSpacing() * 3);
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The card at its own size in a sunken frame, as the window's slots show it.
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(3, 3, 3, 3);
    m_preview = new QLabel(frame);
    m_preview->setObjectName(QStringLiteral("card"));
    m_preview->setFixedSize(cardWidth, cardHeight);
    m_preview->setAccessibleName(QStringLiteral("Aperçu de la carte"));
    frameLayout->addWidget(m_preview);

    QDialogButtonBox *buttons = okCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *fields = new QVBoxLayout;
    fields->addWidget(textLabel);
    fields->addWidget(m_text);
    fields->addWidget(styleLabel);
    fields->addWidget(m_style);
    fields->addWidget(m_problem);
    fields->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(fields);
    columns->addWidget(frame, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only once every control exists, because updateCard() uses them all.
    connect(m_text, &QPlainTextEdit::textChanged, this, &WordCardDialog::updateCard);
    connect(m_style, &QComboBox::currentIndexChanged, this, &WordCardDialog::updateCard);
    m_text->setFocus();
    m_text->selectAll();
}

QString WordCardDialog::text() const
{
    // Rebuilt from the lines that cardTextLines() gives, so it can differ from the raw content of
    // the box.
    return cardTextLines(m_text->toPlainText()).join(QLatin1Char('\n'));
}

WordCardStyle WordCardDialog::style() const
{
    return WordCardStyle(m_style->currentData().toInt());
}

MadeCard WordCardDialog::card() const
{
    return m_sharp.isNull() ? MadeCard() : wordCardFromSharp(m_sharp);
}

// The preview is reduced from the sharper drawing as the stored card will
// be, so that it shows that card to the pixel.
void WordCardDialog::updateCard()
{
    const WordCardLayout layout = layoutWordCard(m_text->toPlainText());
    // A failed layout clears the previous drawing, so card() can't return a picture of an earlier
    // text.
    m_sharp = layout.isValid() ? renderSharpWordCard(layout, style()) : QImage();
    m_problem->setText(wordCardProblemText(layout.problem));
    m_preview->setPixmap(m_sharp.isNull()
                             ? QPixmap()
                             : QPixmap::fromImage(reducePicture(m_sharp, QSize(cardWidth, cardHeight))));
    // Must follow the setText() above: for a refused text, the description is the reason just
    // written there.
    m_preview->setAccessibleDescription(layout.isValid() ? wordForCardText(m_text->toPlainText())
                                                         : m_problem->text());
    m_ok->setEnabled(layout.isValid());
}

} // namespace deckwright
