// The window's second faces, words and word cards, and the list of pairs
// that fills them all at once: their menus, their dialogs, and how the
// slots show them.

#include "editorwindow.h"

#include "cardfaces.h"
#include "cardimport.h"
#include "extrasview.h"
#include "guard.h"
#include "listimport.h"
#include "namedialog.h"
#include "photobatch.h"
#include "photoreview.h"
#include "slotpicture.h"
#include "workaside.h"
#include "worddialog.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace deckwright {

// The badge keeps this far from the picture's edges.
static constexpr int badgeMargin = 2;

void TForm1::createExtras()
{
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        SlotPicture *view = SlotViews[slot];
        auto *badge = new SecondFaceBadge(view->parentWidget());
        // Names count from 1 while slots count from 0, so the back's badge is Badge1.
        badge->setObjectName(QStringLiteral("Badge%1").arg(slot + 1));
        // QRect::bottomRight() lies one pixel inside the true corner, hence the added point. A
        // view 100 × 160 at the origin gives (99, 159), then (100, 160), then (98, 158) for the
        // badge's own bottom right corner. The badge's size is read here once, so a later change
        // of size would need a new move.
        badge->move(view->geometry().bottomRight() + QPoint(1, 1) - QPoint(badgeMargin, badgeMargin)
                    - QPoint(badge->width(), badge->height()));
        m_badges[slot] = badge;
    }

    OpenListDialog1.filter = QStringLiteral("Listes de mots (*.txt *.csv);;Tous les fichiers (*)");

    // Each insertion lands just above FillPhotos1, so the order of these calls is the order in the
    // menu: the slot's commands, the separator, then FillPhotos1. The list command is appended and
    // comes last.
    m_imagesMenuCommands = addSlotCommands(Images1, FillPhotos1, true);
    Images1->insertSeparator(FillPhotos1);
    FillList1 = Images1->addAction(QStringLiteral("Remplir depuis une &liste…"));
    FillList1->setObjectName(QStringLiteral("FillList1"));

    m_slotMenuCommands = addSlotCommands(SlotMenu1, nullptr, false);
}

// The first picture's commands come beside "Cadrer une photo", the second
// face's in a menu of their own; "Images" names the slot they work on.
TForm1::SlotCommands TForm1::addSlotCommands(QMenu *menu, QAction *before, bool forCurrentSlot)
{
    // `before` belongs to `menu` alone, so an action bound for the submenu gets a null anchor,
    // which appends it. insertAction() takes no ownership; the parent given to the action is what
    // deletes it along with its menu.
    const auto add = [&](QMenu *into, const QString &text, const char *name) {
        auto *action = new QAction(text, into);
        // Both menus receive actions with the same object names, so a search by name has to start
        // from one of the two menus to be unambiguous.
        action->setObjectName(QLatin1String(name));
        into->insertAction(into == menu ? before : nullptr, action);
        return action;
    };
    SlotCommands commands;
    commands.wordCard = add(menu, forCurrentSlot ? QStringLiteral("Carte de &mots dans la case…")
                                                 : QStringLiteral("Carte de &mots…"),
                            "WordCard1");
    commands.secondFace = new QMenu(forCurrentSlot ? QStringLiteral("&Seconde face de la case")
                                                   : QStringLiteral("&Seconde face"),
                                    menu);
    commands.secondFace->setObjectName(QStringLiteral("SecondFace1"));
    menu->insertSeparator(before);
    menu->insertMenu(before, commands.secondFace);
    commands.secondPicture = add(commands.secondFace, QStringLiteral("&Image…"), "SecondPicture1");
    commands.secondPhoto = add(commands.secondFace, QStringLiteral("&Photo à cadrer…"), "SecondPhoto1");
    commands.secondWords = add(commands.secondFace, QStringLiteral("Carte de &mots…"), "SecondWords1");
    commands.secondFace->addSeparator();
    commands.removeSecond = add(commands.secondFace, QStringLiteral("&Retirer la seconde face"), "RemoveSecond1");
    commands.name = add(menu, forCurrentSlot ? QStringLiteral("&Nommer la carte de la case…")
                                             : QStringLiteral("&Nommer la carte…"),
                        "NameCard1");
    return commands;
}

void TForm1::connectExtrasHandlers()
{
    // The slot is passed as a function because it changes after the connection is made: it is
    // asked for when a command is triggered, not here.
    connectSlotCommands(m_imagesMenuCommands, [this] { return currentSlot(); });
    connectSlotCommands(m_slotMenuCommands, [this] { return m_menuSlot; });
    // The enabled states are worked out afresh at each opening, so code that adds or removes a
    // second face need not touch the menus. m_menuSlot must be set before SlotMenu1 is shown.
    connect(Images1, &QMenu::aboutToShow, this, [this] { updateSlotCommands(m_imagesMenuCommands, currentSlot()); });
    connect(SlotMenu1, &QMenu::aboutToShow, this, [this] { updateSlotCommands(m_slotMenuCommands, m_menuSlot); });
    connectGuarded(FillList1, &QAction::triggered, this, m_dialogs, [this] { FillList1Click(); });
}

void TForm1::connectSlotCommands(const SlotCommands &commands, const std::function<int()> &slot)
{
    // Each handler holds its own copy of `slot`, since the parameter refers to a temporary that is
    // gone once connectExtrasHandlers() moves on.
    connectGuarded(commands.wordCard, &QAction::triggered, this, m_dialogs,
                   [this, slot] { makeWordCard(slot(), CardSide::First); });
    connectGuarded(commands.secondPicture, &QAction::triggered, this, m_dialogs,
                   [this, slot] { chooseSecondPicture(slot()); });
    connectGuarded(commands.secondPhoto, &QAction::triggered, this, m_dialogs,
                   [this, slot] { framePhoto(slot(), CardSide::Second); });
    connectGuarded(commands.secondWords, &QAction::triggered, this, m_dialogs,
                   [this, slot] { makeWordCard(slot(), CardSide::Second); });
    connectGuarded(commands.removeSecond, &QAction::triggered, this, m_dialogs,
                   [this, slot] { removeSecondFace(slot()); });
    connectGuarded(commands.name, &QAction::triggered, this, m_dialogs, [this, slot] { nameCard(slot()); });
}

// The back is no value: it has no second face.
void TForm1::updateSlotCommands(const SlotCommands &commands, int slot)
{
    commands.secondFace->setEnabled(slot != 0);
    commands.removeSecond->setEnabled(SlotExtras.hasSecondFace(slot));
}

// Redraws one slot's words, badge, remark and tooltip from SlotExtras, and changes nothing in the
// set. Whatever writes to SlotExtras has to call it afterwards, or the slot goes on showing the
// former state.
void TForm1::showExtras(int slot)
{
    SlotPicture *view = SlotViews[slot];
    showSlotWords(*m_slotLabels[slot], cardSlotCaption(slot), SlotExtras.Words[slot], SlotExtras.SecondWords[slot],
                  view->parentWidget()->width());
    m_badges[slot]->showFace(SlotExtras.SecondFaces[slot].image());
    view->setRemark(extrasDescription(SlotExtras, slot));
    const TSharpPicture &sharp = SlotExtras.Sharp[slot];
    // Only the first face's sharper picture is told; an empty text takes away a tooltip left by an
    // earlier picture.
    view->setToolTip(sharp.isEmpty() ? QString()
                                     : QStringLiteral("Image grand format : %1 × %2 pixels")
                                           .arg(sharp.Size.width())
                                           .arg(sharp.Size.height()));
}

// Puts a made card on one side of a slot: the first goes through importCard(), the second straight
// into SlotExtras. The word is left to the caller, which writes it after this and then shows the
// slot again.
void TForm1::storeCard(int slot, CardSide side, const MadeCard &card)
{
    Q_ASSERT(side == CardSide::First || slot != 0);
    if (side == CardSide::First) {
        importCard(slot, card);
        return;
    }
    SlotExtras.SecondFaces.at(slot).assignPixels(card.picture);
    // Replaced together with the picture, even by an empty one: printing prefers the sharper
    // version, so one left over would print the former face.
    SlotExtras.SecondSharp.at(slot) = card.sharp;
    m_lastSlot = slot;
    showExtras(slot);
}

void TForm1::makeWordCard(int slot, CardSide side)
{
    runOnSlot(slot, [&] {
        // A reference into SlotExtras, so the assignment below names the card in the set itself.
        QString &word = side == CardSide::First ? SlotExtras.Words.at(slot) : SlotExtras.SecondWords.at(slot);
        WordCardDialog dialog(word, m_wordCardStyle, faceCaption(slot, side), this);
        if (!m_dialogs.runDialog(dialog))
            return;
        // Kept for the next word card and for the cards made from a list; a cancelled dialog
        // leaves it as it was.
        m_wordCardStyle = dialog.style();
        storeCard(slot, side, dialog.card());
        // A card named already keeps its name, whatever it now shows.
        if (word.isEmpty())
            word = wordForCardText(dialog.text());
        showExtras(slot);
    });
}

void TForm1::chooseSecondPicture(int slot)
{
    runOnSlot(slot, [&] {
        const QString fileName = m_dialogs.chooseFile(this, OpenPictureDialog1);
        if (!fileName.isEmpty())
            setSecondPicture(slot, fileName);
    });
}

// The picture goes through the import's rules, into a set of its own so
// that nothing of the edited set changes when it is refused.
void TForm1::setSecondPicture(int slot, const QString &path)
{
    TCardImages imported;
    const auto warn = [this](const QString &text) { m_dialogs.warning(this, text); };
    // A refusal returns before anything is written, so the former second face stays whole.
    if (!ImportCardImage(path, imported, slot, warn))
        return;
    SlotExtras.SecondFaces.at(slot) = std::move(imported[slot]);
    // The former face's sharper version must not outlive it, or it would be printed in place of
    // the new picture. The second word is kept, as the slot still has a face to carry it.
    SlotExtras.SecondSharp.at(slot) = {};
    m_lastSlot = slot;
    showExtras(slot);
}

// Its word goes with it: a second face's word needs the face.
void TForm1::removeSecondFace(int slot)
{
    SlotExtras.SecondFaces.at(slot) = TPNGObject();
    SlotExtras.SecondSharp.at(slot) = {};
    SlotExtras.SecondWords.at(slot).clear();
    showExtras(slot);
}

void TForm1::nameCard(int slot)
{
    runOnSlot(slot, [&] {
        // Read once, so that the dialog and the writing below agree on whether there is a second
        // word.
        const bool second = SlotExtras.hasSecondFace(slot);
        CardNameDialog dialog(slot, second, SlotExtras.Words.at(slot), SlotExtras.SecondWords.at(slot), this);
        if (!m_dialogs.runDialog(dialog))
            return;
        // Written whatever it holds, unlike in makeWordCard(), which only fills a word that is
        // empty.
        SlotExtras.Words[slot] = dialog.word();
        if (second)
            SlotExtras.SecondWords[slot] = dialog.secondWord();
        showExtras(slot);
    });
}

void TForm1::tellDropped(const QStringList &dropped)
{
    if (dropped.isEmpty())
        return;
    m_dialogs.warning(this, QStringLiteral("Le set est ouvert, mais une partie de ce qu'il contient en plus de ses "
                                           "dix images n'a pas pu être lue. Ce qui suit manque, et manquera aussi "
                                           "au set enregistré :\n\n%1")
                                .arg(dropped.join(QLatin1Char('\n'))));
}

void TForm1::FillList1Click()
{
    const QString fileName = m_dialogs.chooseFile(this, OpenListDialog1);
    if (!fileName.isEmpty())
        fillFromList(fileName);
}

// A list that is no list of pairs is the user's to mend: its reason, which
// names the line, is a warning like the import's refusals.
void TForm1::fillFromList(const QString &path)
{
    std::vector<PairListEntry> pairs;
    try {
        // Only EDecodeError is handled here; other exceptions leave this method with the set
        // untouched.
        pairs = readPairList(path);
    } catch (const EDecodeError &e) {
        m_dialogs.warning(this, QString::fromUtf8(e.what()));
        return;
    }
    std::optional<PhotoBatch> batch;
    {
        // The inner block ends the progress display before the review dialog opens.
        const std::unique_ptr<Progress> progress =
            m_dialogs.progress(this, QStringLiteral("Préparation des cartes…"));
        // The filled slots and the style are copied, so the work reads a snapshot and not the
        // window's own members. `pairs` is only referred to, and outlives the call.
        batch = runAside(*progress, [&, filled = SlotFilled, style = m_wordCardStyle](const StepReport &report) {
            return makeListCards(pairs, style, filled, report);
        });
    }
    // Nothing is written to the set before the review is accepted, so both early returns leave it
    // unchanged.
    if (!batch)
        return;
    // The list's cards are compared with what it leaves in the set.
    QList<std::pair<int, QImage>> setCards;
    // With slots 0 to 3 filled and a list making cards for 2 and 3, only 0 and 1 are gathered.
    // This must come before `batch` is moved into the review.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (SlotFilled[slot] && std::ranges::none_of(batch->cards, [&](const PhotoCard &made) { return made.slot == slot; }))
            setCards.append({slot, SlotImages[slot].image()});
    }
    PhotoReview review(std::move(*batch), setCards, m_dialogs, this);
    if (!m_dialogs.runDialog(review))
        return;
    // Each kept card is one face, so a slot may come up twice, once a side. The list's word
    // replaces the one already there.
    for (const PhotoCard &made : review.keptCards()) {
        storeCard(made.slot, made.side, made.made());
        (made.side == CardSide::First ? SlotExtras.Words : SlotExtras.SecondWords)[made.slot] = made.word;
        // storeCard() ran before the word was written, so the slot is shown again with it.
        showExtras(made.slot);
    }
}

} // namespace deckwright
