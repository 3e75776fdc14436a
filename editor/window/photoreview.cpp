/*
 * Shows a batch's cards for a last choice: each one can be unchecked or, when made from a photo,
 * framed again, and the caller takes what is still checked. m_entries holds the widgets of
 * m_batch.cards at the same indexes, and neither list changes its length or order once built, so
 * an index stands for a card throughout. A changed check box or frame runs updateRemarks(), which
 * works out the remarks afresh from the batch and the boxes. The cards must be built in ascending
 * order, and all of them before the first updateRemarks().
 */
#include "photoreview.h"

#include "cardfaces.h"
#include "dialogs.h"
#include "framingdialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace deckwright {

static constexpr int entriesPerRow = 5;
// A list's two faces of a value stand side by side, three values a row.
static constexpr int listEntriesPerRow = 6;
// What the window's frame, the text above the cards, the remarks and the
// buttons take of the screen's height.
static constexpr int roomForTheRest = 280;
// The width of the framed card: the picture, then 2 pixels of line and 3 of margin on either side,
// 2 × (2 + 3) = 10.
static constexpr int entryTextWidth = cardWidth + 10;

namespace {

QString fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names.join(QStringLiteral(", "));
}

QLabel *wrappedLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QString slotList(const QList<int> &slotNumbers)
{
    QStringList captions;
    for (int slot : slotNumbers)
        captions << cardSlotCaption(slot);
    return captionList(captions);
}

QString captionList(QStringList captions)
{
    // None gives an empty string and one its own text, with no "et". Three give "A, B et C"; the
    // list is taken by value because its last item is removed.
    if (captions.size() < 2)
        return captions.join(QString());
    const QString last = captions.takeLast();
    return captions.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

PhotoReview::PhotoReview(PhotoBatch batch, QList<std::pair<int, QImage>> setCards, Dialogs &dialogs,
                         QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_batch(std::move(batch))
    , m_setCards(std::move(setCards))
{
    createControls();
    updateRemarks();
}

void PhotoReview::createControls()
{
    auto *intro = wrappedLabel(this);
    if (m_batch.fromList) {
        setWindowTitle(QStringLiteral("Remplir depuis une liste"));
        intro->setText(m_batch.cards.isEmpty()
                           ? QStringLiteral("Aucune carte n'a pu être faite avec cette liste.")
                           : QStringLiteral("Voici les cartes faites avec votre liste, une ligne par carte : sa "
                                            "première face et sa seconde face. Recadrez les photos qui ne vous "
                                            "plaisent pas, décochez les faces à laisser de côté, puis cliquez "
                                            "sur OK."));
    } else {
        setWindowTitle(QStringLiteral("Remplir avec des photos"));
        intro->setText(m_batch.cards.isEmpty()
                           ? QStringLiteral("Aucune carte n'a pu être faite avec ces photos.")
                           : QStringLiteral("Voici les cartes faites avec vos photos. Recadrez celles qui ne vous "
                                            "plaisent pas, décochez celles à laisser de côté, puis cliquez sur OK."));
    }
    m_remarks = wrappedLabel(this);
    m_remarks->setObjectName(QStringLiteral("remarks"));

    auto *cards = new QWidget(this);
    auto *grid = new QGridLayout(cards);
    grid->setContentsMargins(0, 0, 0, 0);
    const int perRow = m_batch.fromList ? listEntriesPerRow : entriesPerRow;
    // createEntry() appends to m_entries, so the calls go up from 0. A list's faces come two by
    // two: index 7 lands in row 1, column 1, the second face of the fourth pair, beside its first.
    for (int index = 0; index < m_batch.cards.size(); ++index)
        grid->addWidget(createEntry(index), index / perRow, index % perRow, Qt::AlignTop);

    // A list's eighteen faces stand taller than many screens: what the
    // screen has no room for scrolls, the rest of the dialog stays in view.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("cards"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(cards);
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // At least one card's height stays visible on a low screen. With 1080 pixels available, 1080 -
    // 280 leaves 800 for the cards; with 400, the 120 left give way to cardHeight.
    const int room = std::max(cardHeight, screen->availableGeometry().height() - roomForTheRest);
    const QSize content = cards->sizeHint();
    // The bar takes its width from the view, and sideways scrolling is off: without this addition
    // the last column would be cut whenever the cards are taller than the room.
    const int scrollBar = content.height() > room ? scroll->verticalScrollBar()->sizeHint().width() : 0;
    scroll->setFixedSize(content.width() + scrollBar, std::min(content.height(), room));

    QDialogButtonBox *buttons = okCancelButtons(*this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll);
    layout->addWidget(m_remarks);
    layout->addWidget(buttons);
    // The window keeps to its layout's size, so it grows and shrinks with the remarks below the
    // cards.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget *PhotoReview::createEntry(int index)
{
    const PhotoCard &made = m_batch.cards[index];
    const QString caption = faceCaption(made.slot, made.side);
    const bool fromWords = !made.text.isEmpty();
    const QString fileName = fromWords ? QStringLiteral("« %1 »").arg(made.word) : QFileInfo(made.path).fileName();
    auto *box = new QWidget(this);
    // Slot and side together are unique in a batch: slot 3 gives "entry3" and, for its second
    // face, "second3".
    box->setObjectName((made.side == CardSide::First ? QStringLiteral("entry%1") : QStringLiteral("second%1"))
                           .arg(made.slot));

    auto *title = wrappedLabel(box);
    title->setText(caption);
    title->setFixedWidth(entryTextWidth);
    // A list's captions take two lines beside its second faces; all of them
    // then take two, so that the cards of a row stand level.
    if (m_batch.fromList)
        title->setMinimumHeight(2 * QFontMetrics(title->font()).lineSpacing());
    title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto *frame = new QFrame(box);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(3, 3, 3, 3);
    Entry entry;
    entry.picture = new QLabel(frame);
    entry.picture->setObjectName(QStringLiteral("card"));
    entry.picture->setFixedSize(cardWidth, cardHeight);
    entry.picture->setPixmap(QPixmap::fromImage(made.card));
    entry.picture->setAccessibleName(fromWords ? QStringLiteral("%1, carte de mots %2").arg(caption, fileName)
                                               : QStringLiteral("%1, photo %2").arg(caption, fileName));
    frameLayout->addWidget(entry.picture);

    auto *name = new QLabel(box);
    // Shortened in the middle, so the start of the name and its extension stay readable; the
    // tooltip holds the full path, which is empty for a word card.
    name->setText(QFontMetrics(name->font()).elidedText(fileName, Qt::ElideMiddle, entryTextWidth));
    name->setToolTip(made.path);
    entry.likeness = wrappedLabel(box);
    entry.likeness->setObjectName(QStringLiteral("likeness"));
    entry.likeness->setFixedWidth(entryTextWidth);
    QPalette warning = entry.likeness->palette();
    warning.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    entry.likeness->setPalette(warning);

    entry.doubt = wrappedLabel(box);
    entry.doubt->setObjectName(QStringLiteral("doubt"));
    entry.doubt->setFixedWidth(entryTextWidth);
    entry.doubt->setText(QStringLiteral("Cadrage à vérifier"));
    entry.doubt->setPalette(warning);

    entry.keep = new QCheckBox(QStringLiteral("Garder"), box);
    entry.keep->setObjectName(QStringLiteral("keep"));
    // Checked before toggled is connected: updateRemarks() goes through all the cards and would
    // read entries not yet made.
    entry.keep->setChecked(true);
    entry.keep->setAccessibleName(QStringLiteral("Garder %1").arg(caption));
    entry.reframe = new QPushButton(QStringLiteral("Recadrer…"), box);
    entry.reframe->setObjectName(QStringLiteral("reframe"));
    connect(entry.keep, &QCheckBox::toggled, this, &PhotoReview::updateRemarks);
    // The index is captured, not a reference to the entry: m_entries still grows while these
    // connections are made, and growing can move its items.
    connect(entry.reframe, &QPushButton::clicked, this, [this, index] { reframe(index); });
    entry.reframe->setVisible(!fromWords);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(frame, 0, Qt::AlignLeft);
    layout->addWidget(name);
    layout->addWidget(entry.keep);
    layout->addWidget(entry.reframe);
    layout->addWidget(entry.doubt);
    layout->addWidget(entry.likeness);
    layout->addStretch();
    // markDoubt() looks the entry up by index, so it has to be in the list first.
    m_entries.append(entry);
    markDoubt(index);
    return box;
}

// Puts the doubt in two places: the label under the card for the eye, the button's name and
// description for a screen reader. It sets both states, so reframe() can call it again to take the
// doubt away.
void PhotoReview::markDoubt(int index)
{
    const PhotoCard &made = m_batch.cards[index];
    const Entry &entry = m_entries[index];
    const QString caption = faceCaption(made.slot, made.side);
    entry.doubt->setVisible(!made.subjectSure);
    entry.reframe->setAccessibleName(made.subjectSure
                                         ? QStringLiteral("Recadrer %1").arg(caption)
                                         : QStringLiteral("Recadrer %1, cadrage à vérifier").arg(caption));
    entry.reframe->setAccessibleDescription(
        made.subjectSure ? QString() : QStringLiteral("Le sujet de la photo n'est peut-être pas dans la carte."));
}

void PhotoReview::reframe(int index)
{
    PhotoCard &made = m_batch.cards[index];
    FramingDialog dialog(made.photo, made.geometry, made.border, faceCaption(made.slot, made.side), m_dialogs, this);
    if (!m_dialogs.runDialog(dialog))
        return;
    made.geometry = dialog.geometry();
    made.border = dialog.border();
    const MadeCard card = dialog.card();
    made.card = card.picture;
    made.sharp = card.sharp;
    // The user has now seen and accepted the frame, so the finder's doubt no longer counts.
    made.subjectSure = true;
    m_entries[index].picture->setPixmap(QPixmap::fromImage(made.card));
    markDoubt(index);
    // Framing a card again means keeping it. The box emits toggled only when it was unchecked, so
    // the remarks are still brought up to date by the call below.
    m_entries[index].keep->setChecked(true);
    updateRemarks();
}

QList<PhotoCard> PhotoReview::keptCards() const
{
    QList<PhotoCard> kept;
    for (int index = 0; index < m_batch.cards.size(); ++index) {
        if (m_entries[index].keep->isChecked())
            kept.append(m_batch.cards[index]);
    }
    return kept;
}

QStringList PhotoReview::remarks() const
{
    // Read back from the label, where updateRemarks() joins them with line breaks; an empty label
    // gives an empty list.
    return m_remarks->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PhotoReview::updateRemarks()
{
    // `kept` and `cards` run in parallel: a position found by comparing `cards` leads through
    // `kept` to the batch. With entries 0, 2 and 3 checked, the pair (1, 2) means the batch's
    // cards 2 and 3.
    QList<int> kept;
    QList<QImage> cards;
    for (int index = 0; index < m_batch.cards.size(); ++index) {
        // Cleared for unchecked cards too, which would otherwise keep a note about a card they are
        // no longer compared with.
        m_entries[index].likeness->clear();
        if (m_entries[index].keep->isChecked()) {
            kept.append(index);
            cards.append(m_batch.cards[index].card);
        }
    }
    QStringList lines;
    QList<std::pair<int, int>> alike;
    for (const auto &[i, j] : lookAlikeCards(cards)) {
        // A pair needs at least one photo to be judged by its looks; two word cards go to the loop
        // below.
        if (m_batch.cards[kept[i]].text.isEmpty() || m_batch.cards[kept[j]].text.isEmpty())
            alike.append({i, j});
    }
    // Word cards of one style all look alike from afar: they are told
    // apart by their words.
    for (int i = 0; i < kept.size(); ++i) {
        for (int j = i + 1; j < kept.size(); ++j) {
            const QString &a = m_batch.cards[kept[i]].text;
            const QString &b = m_batch.cards[kept[j]].text;
            // Case does not matter: "Chat" and "chat" count as the same word, "chat" and "chats"
            // do not.
            if (!a.isEmpty() && !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0)
                alike.append({i, j});
        }
    }
    for (const auto &[i, j] : alike) {
        const PhotoCard &first = m_batch.cards[kept[i]];
        const PhotoCard &second = m_batch.cards[kept[j]];
        const QString firstCaption = faceCaption(first.slot, first.side);
        const QString secondCaption = faceCaption(second.slot, second.side);
        // Tested first: the two faces of one slot are a first and a second face, and would
        // otherwise get the last message, about a false pair.
        if (first.slot == second.slot)
            lines << QStringLiteral("Les deux faces de %1 se ressemblent trop : la paire n'apprendrait rien.")
                         .arg(cardSlotCaption(first.slot));
        else if (first.side == CardSide::First && second.side == CardSide::First)
            lines << QStringLiteral("%1 et %2 se ressemblent trop : la partie aurait quatre cartes pareilles.")
                         .arg(firstCaption, secondCaption);
        else
            lines << QStringLiteral("%1 et %2 se ressemblent trop : on les prendrait pour une paire.")
                         .arg(firstCaption, secondCaption);
        // A label holds one name, so a later pair overwrites an earlier one: with A, B and C all
        // alike, A ends with C, while the remarks name each pair.
        m_entries[kept[i]].likeness->setText(QStringLiteral("Comme %1").arg(secondCaption));
        m_entries[kept[j]].likeness->setText(QStringLiteral("Comme %1").arg(firstCaption));
    }
    for (int index : kept) {
        const PhotoCard &made = m_batch.cards[index];
        // The set's cards come as pictures without their words, so a word card has no text to be
        // compared with.
        if (!made.text.isEmpty())
            continue;
        for (const auto &[slot, picture] : m_setCards) {
            if (!cardsLookAlike(made.card, picture))
                continue;
            lines << QStringLiteral("%1 ressemble trop à %2, déjà dans le set : la partie aurait quatre cartes "
                                    "pareilles.")
                         .arg(faceCaption(made.slot, made.side), cardSlotCaption(slot));
            m_entries[index].likeness->setText(QStringLiteral("Comme %1").arg(cardSlotCaption(slot)));
        }
    }
    QStringList doubtful;
    for (int index : kept) {
        if (!m_batch.cards[index].subjectSure)
            doubtful.append(faceCaption(m_batch.cards[index].slot, m_batch.cards[index].side));
    }
    if (!doubtful.isEmpty()) {
        lines << (doubtful.size() == 1 ? QStringLiteral("Cadrage à vérifier : %1 (le sujet de la photo n'est "
                                                        "peut-être pas dans la carte).")
                                       : QStringLiteral("Cadrages à vérifier : %1 (le sujet de ces photos n'est "
                                                        "peut-être pas dans la carte)."))
                     .arg(captionList(doubtful));
    }
    // From here on the remarks tell what happened when the batch was made, so the check boxes do
    // not change them.
    if (!m_batch.stillEmpty.isEmpty()) {
        lines << (m_batch.stillEmpty.size() == 1 ? QStringLiteral("Case encore vide : %1.")
                                                 : QStringLiteral("Cases encore vides : %1."))
                     .arg(slotList(m_batch.stillEmpty));
    }
    if (!m_batch.unused.isEmpty()) {
        lines << (m_batch.unused.size() == 1 ? QStringLiteral("Photo non utilisée, faute de case vide : %1.")
                                             : QStringLiteral("Photos non utilisées, faute de case vide : %1."))
                     .arg(fileNames(m_batch.unused));
    }
    if (!m_batch.replaced.isEmpty()) {
        lines << (m_batch.replaced.size() == 1 ? QStringLiteral("Carte remplacée dans le set : %1.")
                                               : QStringLiteral("Cartes remplacées dans le set : %1."))
                     .arg(slotList(m_batch.replaced));
    }
    // A list's reasons already name their line.
    for (const QString &reason : m_batch.unreadable)
        lines << (m_batch.fromList ? reason : QStringLiteral("Photo laissée de côté : %1").arg(reason));
    m_remarks->setText(lines.join(QLatin1Char('\n')));
    // Hidden when empty, so that the label and its spacing take no room in the window.
    m_remarks->setVisible(!lines.isEmpty());
}

} // namespace deckwright
