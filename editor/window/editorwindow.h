#pragma once

#include "dialogs.h"
#include "zdkapi.h"

#include <QMainWindow>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace deckwright {

class PrintCommands;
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
    // imported picture does.
    void FramePhoto1Click();
    void FillPhotos1Click();
    void framePhoto(int slot);
    void framePhotoFile(int slot, const QString &path);
    void fillWithPhotos(const QStringList &paths);
    // A picture dropped or pasted on a slot: imported when the import takes
    // it, framed when it is a photo of another size or kind.
    void offerPicture(int slot, const QString &path);
    void importCard(int slot, const QImage &card);
    // The slot "Cadrer une photo dans la case…" works on.
    int currentSlot() const;

    QMenu *imagesMenu() const { return Images1; }
    QAction *framePhotoAction() const { return FramePhoto1; }
    QAction *fillPhotosAction() const { return FillPhotos1; }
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
    // Keeps the save and print commands' state, and so their shortcuts', in
    // step with the slots after every change, not only when the menu opens.
    void updateSaveCommand();
    // What every way of filling a slot does once the slot holds its picture.
    void slotReceived(int slot);
    void FormCreate();
    void FormDestroy();

    Dialogs &m_dialogs;

    TCardImages SlotImages;
    std::array<SlotPicture *, CARD_IMAGE_COUNT> SlotViews{};
    std::array<bool, CARD_IMAGE_COUNT> SlotFilled{};

    std::array<SlotPicture *, CARD_IMAGE_COUNT> m_images{};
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
    QMenu *SlotMenu1 = nullptr;
    QAction *FrameSlot1 = nullptr;
    int m_menuSlot = 0;
    int m_lastSlot = -1;

    FileDialogState OpenPictureDialog1;
    FileDialogState SaveDialog1;
    FileDialogState OpenDialog1;
    FileDialogState OpenPhotoDialog1;
};

} // namespace deckwright
