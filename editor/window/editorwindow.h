#pragma once

#include "dialogs.h"
#include "madecard.h"
#include "wordcard.h"
#include "zdkapi.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace deckwright {

class PrintCommands;
class SecondFaceBadge;
class SlotPicture;

// The Deckwright window: ten picture slots (slot 0 the card back, slots 1 to
// 9 the faces), the set's name and the "Fichiers" commands. It keeps the set
// being edited and lets the card-set library do every file access; its own
// logic is which slots are filled and when saving is allowed.
//
// The window and the slots always agree: a control, a flag or the name box
// changes only after the library call behind it has succeeded.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Dialogs &dialogs, QWidget *parent = nullptr);
    ~TForm1() override;

    bool AllSlotsFilled() const;

    // The handlers, public so that a test can run a command without a click.
    // Each is connected through the guard (connectGuarded); a test that
    // wants the guard's report triggers the action or signal behind it.
    void Image2Click(SlotPicture *view);
    void Fichiers1Click();
    void NewSet1Click();
    void OpenSet1Click();
    void SaveSet1Click();
    void Exit1Click();

    // The work behind the commands, apart from their dialogs, as every way
    // in (the menus, the command line, a drop, a paste, a test) reaches it.
    // The program's own refusals are warned about here: openSet when the
    // file is not a card set, importPicture for a wrong extension or size;
    // either then changes nothing. Failures of the platform (a file that
    // cannot be read, written or decoded) are thrown as the library's
    // errors, changing nothing either, so that the one guard around every
    // event reports them alike; whoever calls these outside an event catches.
    void openSet(const QString &path);
    // The same for a name exactly as the file system holds it, which need
    // not be valid in the user's encoding; `shownName` names it in messages.
    void openSet(const QByteArray &nativePath, const QString &shownName);
    void saveSet(const QString &path);
    // At start: each copy that a save killed in the middle left (see
    // savecopies.h) is offered back over its file, or kept where the user
    // is told. Each runs inside the guard, so one failure stops no other.
    void offerInterruptedSaves();
    void importPicture(int slot, const QString &path);

    // Photos made into cards (editorphotos.cpp). A photo is framed in the
    // framing dialog; a batch fills the empty slots after one review. The
    // dialogs run through the seam, and a card goes into its slot as an
    // imported picture does, with its sharper version when the frame holds
    // enough of the photo for one.
    void FramePhoto1Click();
    void FillPhotos1Click();
    void framePhoto(int slot, CardSide side = CardSide::First);
    void framePhotoFile(int slot, const QString &path, CardSide side = CardSide::First);
    void fillWithPhotos(const QStringList &paths);
    // A picture larger than a card, given for its sharper version: framed
    // as a photo is, kept without a JPEG's loss unless it is a JPEG itself.
    // A picture too small to give a sharper version is refused.
    void LargePicture1Click();
    void frameLargePicture(int slot);
    void frameLargePictureFile(int slot, const QString &path);
    // A picture dropped or pasted on a slot: imported when the import takes
    // it, framed when it is a photo of another size or kind.
    void offerPicture(int slot, const QString &path);
    void importCard(int slot, const MadeCard &card);
    // A card made in the window (framed, from words) into the slot's first
    // picture or its second face, its sharper version with it. Whatever
    // else replaces a picture takes its sharper version away.
    void storeCard(int slot, CardSide side, const MadeCard &card);
    // The slot "Cadrer une photo dans la case…" works on.
    int currentSlot() const;

    // Second faces, words and word cards (cardextras.cpp). A value's second
    // face is a picture file, a framed photo or a word card; every picture
    // of the set may carry a word. They are kept in SlotExtras, shown on
    // the slots, and saved in the set file's extension; a set that uses
    // none of them is opened, shown and saved as a classic set.
    void makeWordCard(int slot, CardSide side);
    void chooseSecondPicture(int slot);
    void setSecondPicture(int slot, const QString &path);
    void removeSecondFace(int slot);
    void nameCard(int slot);
    // A list of pairs, one "first;second" a line, each side a word or a
    // picture file, fills Carte 1 onwards after the review of a batch.
    void FillList1Click();
    void fillFromList(const QString &path);

    // The commands of one slot, in its context menu and, for the slot
    // currentSlot() names, in "Images".
    struct SlotCommands {
        QAction *wordCard = nullptr;
        QMenu *secondFace = nullptr;
        QAction *secondPicture = nullptr;
        QAction *secondPhoto = nullptr;
        QAction *secondWords = nullptr;
        QAction *removeSecond = nullptr;
        QAction *name = nullptr;
    };
    const SlotCommands &slotMenuCommands() const { return m_slotMenuCommands; }
    const SlotCommands &imagesMenuCommands() const { return m_imagesMenuCommands; }
    QAction *fillListAction() const { return FillList1; }
    const TCardSetExtras &slotExtras() const { return SlotExtras; }
    const std::array<SecondFaceBadge *, CARD_IMAGE_COUNT> &secondFaceBadges() const { return m_badges; }
    QLabel *slotLabel(int slot) const { return m_slotLabels.at(slot); }

    QMenu *imagesMenu() const { return Images1; }
    QAction *framePhotoAction() const { return FramePhoto1; }
    QAction *fillPhotosAction() const { return FillPhotos1; }
    QAction *largePictureAction() const { return LargePicture1; }
    QMenu *slotMenu() const { return SlotMenu1; }
    QAction *frameSlotAction() const { return FrameSlot1; }

    const TCardImages &slotImages() const { return SlotImages; }
    const std::array<SlotPicture *, CARD_IMAGE_COUNT> &slotViews() const { return SlotViews; }
    const std::array<bool, CARD_IMAGE_COUNT> &slotFilled() const { return SlotFilled; }
    QLineEdit *nameBox() const { return Edit1; }
    QMenu *fileMenu() const { return Fichiers1; }
    QAction *newSetAction() const { return NewSet1; }
    QAction *openSetAction() const { return OpenSet1; }
    QAction *saveSetAction() const { return SaveSet1; }
    QAction *exitAction() const { return Exit1; }
    PrintCommands &printCommands() const { return *m_print; }

    static constexpr QSize clientSize{569, 413};

signals:
    // A card-set file dropped on the window, delivered once the drop is over.
    void cardsSetDropped(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createComponents();
    void createSlot(int slot, const QString &caption, QPoint labelAt, QPoint panelAt);
    void createMenu();
    void createPhotoMenus();
    void connectPhotoHandlers();
    void showSlotMenu(SlotPicture *view, QPoint at);
    void connectHandlers();
    void createExtras();
    SlotCommands addSlotCommands(QMenu *menu, QAction *before, bool forCurrentSlot);
    void connectSlotCommands(const SlotCommands &commands, const std::function<int()> &slot);
    void connectExtrasHandlers();
    void updateSlotCommands(const SlotCommands &commands, int slot);
    // Brings the slot's label, badge and description in step with SlotExtras.
    void showExtras(int slot);
    // Runs a command on a slot; afterwards the keyboard is back where it
    // was, or on the slot when a window manager left nothing focused.
    void runOnSlot(int slot, const std::function<void()> &command);
    // The framing of the photo `path` for the face `caption`; `large`
    // frames it as LargePicture1 does.
    std::optional<MadeCard> framedPhoto(const QString &path, const QString &caption, bool large = false);
    void tellDropped(const QStringList &dropped);
    // Keeps the save and print commands' state, and so their shortcuts', in
    // step with the slots after every change, not only when the menu opens.
    void updateSaveCommand();
    // What every way of filling a slot does once the slot holds its
    // picture; `sharp` is the picture's sharper version, or none.
    void slotReceived(int slot, const TSharpPicture &sharp);
    void FormCreate();
    void FormDestroy();

    Dialogs &m_dialogs;

    TCardImages SlotImages;
    // Filled as the controls are made, Image1 to Image10 in this order.
    std::array<SlotPicture *, CARD_IMAGE_COUNT> SlotViews{};
    std::array<bool, CARD_IMAGE_COUNT> SlotFilled{};

    QLineEdit *Edit1 = nullptr;
    QLabel *Label11 = nullptr;
    QMenu *Fichiers1 = nullptr;
    QAction *NewSet1 = nullptr;
    QAction *OpenSet1 = nullptr;
    QAction *SaveSet1 = nullptr;
    QAction *Exit1 = nullptr;
    PrintCommands *m_print = nullptr;
    QMenu *Images1 = nullptr;
    QAction *FramePhoto1 = nullptr;
    QAction *FillPhotos1 = nullptr;
    QAction *LargePicture1 = nullptr;
    QMenu *SlotMenu1 = nullptr;
    QAction *FrameSlot1 = nullptr;
    int m_menuSlot = 0;
    int m_lastSlot = -1;

    TCardSetExtras SlotExtras;
    std::array<QLabel *, CARD_IMAGE_COUNT> m_slotLabels{};
    std::array<SecondFaceBadge *, CARD_IMAGE_COUNT> m_badges{};
    SlotCommands m_slotMenuCommands;
    SlotCommands m_imagesMenuCommands;
    QAction *FillList1 = nullptr;
    WordCardStyle m_wordCardStyle = wordCardStyles.front();

    FileDialogState OpenPictureDialog1;
    FileDialogState SaveDialog1;
    FileDialogState OpenDialog1;
    FileDialogState OpenPhotoDialog1;
    FileDialogState OpenLargePictureDialog1;
    FileDialogState OpenListDialog1;
};

} // namespace deckwright
