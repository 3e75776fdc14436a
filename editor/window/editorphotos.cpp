// The window's photo commands: a photo framed into one slot, a batch of
// photos into the empty slots, and the ways in (the "Images" menu, each
// slot's context menu, a photo dropped or pasted on a slot).

#include "editorwindow.h"

#include "cardimport.h"
#include "framingdialog.h"
#include "guard.h"
#include "imagereading.h"
#include "photobatch.h"
#include "photoreview.h"
#include "photosource.h"
#include "slotpicture.h"
#include "workaside.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>

namespace deckwright {

namespace {

// Qt opens a context menu for a right click and, through the window system,
// for the Menu key; Shift+F10, the other key for it on a PC, it leaves
// alone. Both keys are taken here, so that a slot's menu answers to them
// wherever the key event comes from.
class ContextMenuKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool menuKey = key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
        if (!menuKey && !shiftF10)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const QPoint at = widget->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &menu);
        return true;
    }
};

// Whether the framing reads a file of this name, by the patterns of its
// file dialog.
bool framingReads(const QString &path)
{
    static const QRegularExpression patterns(QStringLiteral("\\*\\.(\\w+)"));
    const QString suffix = QFileInfo(path).suffix();
    for (const QString &filter : PhotoSource::nameFilters()) {
        for (const QRegularExpressionMatch &match : patterns.globalMatch(filter)) {
            if (match.captured(1).compare(suffix, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

void TForm1::createPhotoMenus()
{
    OpenPhotoDialog1.filter = PhotoSource::nameFilters().join(QStringLiteral(";;"));

    Images1 = menuBar()->addMenu(QStringLiteral("&Images"));
    Images1->setObjectName(QStringLiteral("Images1"));
    FramePhoto1 = Images1->addAction(QStringLiteral("&Cadrer une photo dans la case…"));
    FillPhotos1 = Images1->addAction(QStringLiteral("&Remplir avec des photos…"));

    SlotMenu1 = new QMenu(this);
    SlotMenu1->setObjectName(QStringLiteral("SlotMenu1"));
    FrameSlot1 = SlotMenu1->addAction(QStringLiteral("&Cadrer une photo…"));
    auto *keys = new ContextMenuKeys(this);
    for (SlotPicture *image : m_images) {
        image->installEventFilter(keys);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

void TForm1::connectPhotoHandlers()
{
    connectGuarded(FramePhoto1, &QAction::triggered, this, m_dialogs, [this] { FramePhoto1Click(); });
    connectGuarded(FillPhotos1, &QAction::triggered, this, m_dialogs, [this] { FillPhotos1Click(); });
    connectGuarded(FrameSlot1, &QAction::triggered, this, m_dialogs, [this] { framePhoto(m_menuSlot); });
    for (SlotPicture *image : m_images) {
        connect(image, &QWidget::customContextMenuRequested, this,
                [this, image](QPoint at) { showSlotMenu(image, at); });
    }
}

void TForm1::showSlotMenu(SlotPicture *view, QPoint at)
{
    m_menuSlot = view->tag();
    SlotMenu1->popup(view->mapToGlobal(at));
}

// The focused slot, else the one last filled or chosen from its menu, else
// the first that a batch would fill. The window's focus widget, not the
// application's: an open menu holds the keyboard meanwhile.
int TForm1::currentSlot() const
{
    for (SlotPicture *image : m_images) {
        if (image == focusWidget())
            return image->tag();
    }
    if (m_lastSlot >= 0)
        return m_lastSlot;
    for (int slot : photoFillOrder) {
        if (!SlotFilled[slot])
            return slot;
    }
    return photoFillOrder.front();
}

void TForm1::FramePhoto1Click()
{
    framePhoto(currentSlot());
}

void TForm1::framePhoto(int slot)
{
    m_lastSlot = slot;
    // Once the dialogs are over, the keyboard goes back where it was, or to
    // the slot when it was there or a window manager left nothing focused.
    const QPointer<QWidget> before = focusWidget();
    const QString fileName = m_dialogs.chooseFile(this, OpenPhotoDialog1);
    if (!fileName.isEmpty())
        framePhotoFile(slot, fileName);
    QWidget *back = before ? before.data() : m_images[slot];
    back->setFocus(Qt::OtherFocusReason);
}

void TForm1::framePhotoFile(int slot, const QString &path)
{
    std::optional<PhotoSource> photo;
    {
        const std::unique_ptr<Progress> progress =
            m_dialogs.progress(this, QStringLiteral("Lecture de %1…").arg(QFileInfo(path).fileName()));
        photo = runAside(*progress, [&](const StepReport &report) {
            return PhotoSource::open(path, [&](int percent) { return report(percent, 100); });
        });
    }
    if (!photo)
        return;
    FramingDialog dialog(*photo, cardSlotCaption(slot), m_dialogs, this);
    if (m_dialogs.runDialog(dialog))
        importCard(slot, dialog.card());
}

void TForm1::FillPhotos1Click()
{
    bool anyEmpty = false;
    for (bool filled : SlotFilled)
        anyEmpty = anyEmpty || !filled;
    if (!anyEmpty) {
        m_dialogs.warning(this, QStringLiteral("Toutes les cases ont déjà une image. Pour remplacer l'une "
                                               "d'elles, cadrez une photo dans sa case."));
        return;
    }
    const QStringList files = m_dialogs.chooseFiles(this, OpenPhotoDialog1);
    if (!files.isEmpty())
        fillWithPhotos(files);
}

void TForm1::fillWithPhotos(const QStringList &paths)
{
    std::optional<PhotoBatch> batch;
    {
        const std::unique_ptr<Progress> progress =
            m_dialogs.progress(this, QStringLiteral("Préparation des cartes…"));
        batch = runAside(*progress, [&, filled = SlotFilled](const StepReport &report) {
            return makePhotoCards(filled, paths, report);
        });
    }
    if (!batch)
        return;
    QList<std::pair<int, QImage>> setCards;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        if (SlotFilled[slot])
            setCards.append({slot, SlotImages[slot].image()});
    }
    PhotoReview review(std::move(*batch), setCards, m_dialogs, this);
    if (!m_dialogs.runDialog(review))
        return;
    for (const PhotoCard &made : review.keptCards())
        importCard(made.slot, made.card);
}

void TForm1::offerPicture(int slot, const QString &path)
{
    // A file past the import's size limit is no card: a photo whose header
    // lies beyond the import's first look would be refused as unreadable.
    const bool framed = framingReads(path);
    if (framed && QFileInfo(path).size() > maxPictureFileSize) {
        framePhotoFile(slot, path);
        return;
    }
    // The import's refusal is kept back until it is known whether the
    // framing takes the photo instead.
    QString refusal;
    if (ImportCardImage(path, SlotImages, slot, [&](const QString &text) { refusal = text; })) {
        slotReceived(slot);
        return;
    }
    if (framed)
        framePhotoFile(slot, path);
    else
        m_dialogs.warning(this, refusal);
}

void TForm1::importCard(int slot, const QImage &card)
{
    SlotImages.at(slot).assignPixels(card);
    slotReceived(slot);
}

} // namespace deckwright
