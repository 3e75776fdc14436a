// The window's photo commands: a photo framed into one slot, a batch of
// photos into the empty slots, and the ways in (the "Images" menu, each
// slot's context menu, a photo dropped or pasted on a slot).

#include "editorwindow.h"

#include "cardfaces.h"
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
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>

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

// The photo dialog starts in the user's pictures folder; where there is
// none yet, in the home folder rather than wherever the program was started.
QString picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

void TForm1::createPhotoMenus()
{
    OpenPhotoDialog1.filter = PhotoSource::nameFilters().join(QStringLiteral(";;"));
    OpenPhotoDialog1.startFolder = picturesFolder();
    OpenLargePictureDialog1.filter = OpenPhotoDialog1.filter;
    OpenLargePictureDialog1.startFolder = OpenPhotoDialog1.startFolder;

    Images1 = menuBar()->addMenu(QStringLiteral("&Images"));
    Images1->setObjectName(QStringLiteral("Images1"));
    FramePhoto1 = Images1->addAction(QStringLiteral("&Cadrer une photo dans la case…"));
    LargePicture1 = Images1->addAction(QStringLiteral("&Image grand format dans la case…"));
    LargePicture1->setObjectName(QStringLiteral("LargePicture1"));
    FillPhotos1 = Images1->addAction(QStringLiteral("&Remplir avec des photos…"));

    SlotMenu1 = new QMenu(this);
    SlotMenu1->setObjectName(QStringLiteral("SlotMenu1"));
    FrameSlot1 = SlotMenu1->addAction(QStringLiteral("&Cadrer une photo…"));
    auto *keys = new ContextMenuKeys(this);
    for (SlotPicture *image : SlotViews) {
        image->installEventFilter(keys);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

void TForm1::connectPhotoHandlers()
{
    connectGuarded(FramePhoto1, &QAction::triggered, this, m_dialogs, [this] { FramePhoto1Click(); });
    connectGuarded(FillPhotos1, &QAction::triggered, this, m_dialogs, [this] { FillPhotos1Click(); });
    connectGuarded(LargePicture1, &QAction::triggered, this, m_dialogs, [this] { LargePicture1Click(); });
    connectGuarded(FrameSlot1, &QAction::triggered, this, m_dialogs, [this] { framePhoto(m_menuSlot); });
    for (SlotPicture *image : SlotViews) {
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
    for (SlotPicture *image : SlotViews) {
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

void TForm1::framePhoto(int slot, CardSide side)
{
    runOnSlot(slot, [&] {
        const QString fileName = m_dialogs.chooseFile(this, OpenPhotoDialog1);
        if (!fileName.isEmpty())
            framePhotoFile(slot, fileName, side);
    });
}

// Once the dialogs are over, the keyboard goes back where it was, or to the
// slot when it was there or a window manager left nothing focused.
void TForm1::runOnSlot(int slot, const std::function<void()> &command)
{
    m_lastSlot = slot;
    const QPointer<QWidget> before = focusWidget();
    command();
    QWidget *back = before ? before.data() : SlotViews[slot];
    back->setFocus(Qt::OtherFocusReason);
}

void TForm1::framePhotoFile(int slot, const QString &path, CardSide side)
{
    if (const std::optional<MadeCard> card = framedPhoto(path, faceCaption(slot, side)))
        storeCard(slot, side, *card);
}

std::optional<MadeCard> TForm1::framedPhoto(const QString &path, const QString &caption, bool large)
{
    // However the photo came (the dialog, a drop, a paste), the dialog
    // opens next where it came from.
    (large ? OpenLargePictureDialog1 : OpenPhotoDialog1).lastFile = path;
    std::optional<PhotoSource> photo;
    {
        const std::unique_ptr<Progress> progress =
            m_dialogs.progress(this, QStringLiteral("Lecture de %1…").arg(QFileInfo(path).fileName()));
        photo = runAside(*progress, [&](const StepReport &report) {
            return PhotoSource::open(path, [&](int percent) { return report(percent, 100); });
        });
    }
    if (!photo)
        return std::nullopt;
    if (large) {
        // Even the whole picture in the frame gives none.
        FrameGeometry widest(photo->size());
        widest.fit();
        if (PhotoSource::sharpSize(widest).isEmpty()) {
            m_dialogs.warning(this, QStringLiteral("L'image « %1 » mesure %2 × %3 pixels : elle n'est pas assez "
                                                   "grande pour une image grand format, qui demande plus que les "
                                                   "%4 × %5 pixels d'une carte.")
                                        .arg(QFileInfo(path).fileName())
                                        .arg(photo->size().width())
                                        .arg(photo->size().height())
                                        .arg(cardWidth)
                                        .arg(cardHeight));
            return std::nullopt;
        }
    }
    FramingDialog dialog(*photo, caption, m_dialogs, this);
    if (large) {
        dialog.setWindowTitle(QStringLiteral("Cadrer une image grand format - %1").arg(caption));
        // A drawing keeps its crisp edges; a JPEG has had its loss already.
        dialog.setSharpFormat(photo->readsJpeg() ? SharpFormat::Jpeg : SharpFormat::Png);
    }
    if (!m_dialogs.runDialog(dialog))
        return std::nullopt;
    return dialog.card();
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
    if (!paths.isEmpty())
        OpenPhotoDialog1.lastFile = paths.constFirst();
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
        importCard(made.slot, made.made());
}

void TForm1::offerPicture(int slot, const QString &path)
{
    // Every kind the import takes the framing reads too: a name the
    // framing refuses is told with the framing's words, which name every
    // kind either reads (and how to convert an iPhone's HEIC), where the
    // import's would name its own four only.
    if (!PhotoSource::readsName(path)) {
        m_dialogs.warning(this, PhotoSource::nameRefusal(path));
        return;
    }
    // A file past the import's size limit is no card: a photo whose header
    // lies beyond the import's first look would be refused as unreadable.
    if (QFileInfo(path).size() > maxPictureFileSize) {
        framePhotoFile(slot, path);
        return;
    }
    // The import's refusal (a size other than the card's, a kind it does
    // not read) is no news: the framing takes the photo instead.
    if (ImportCardImage(path, SlotImages, slot, [](const QString &) {}))
        slotReceived(slot, {});
    else
        framePhotoFile(slot, path);
}

void TForm1::importCard(int slot, const MadeCard &card)
{
    SlotImages.at(slot).assignPixels(card.picture);
    slotReceived(slot, card.sharp);
}

void TForm1::LargePicture1Click()
{
    frameLargePicture(currentSlot());
}

void TForm1::frameLargePicture(int slot)
{
    runOnSlot(slot, [&] {
        const QString fileName = m_dialogs.chooseFile(this, OpenLargePictureDialog1);
        if (!fileName.isEmpty())
            frameLargePictureFile(slot, fileName);
    });
}

void TForm1::frameLargePictureFile(int slot, const QString &path)
{
    if (const std::optional<MadeCard> card = framedPhoto(path, faceCaption(slot, CardSide::First), true))
        importCard(slot, *card);
}

} // namespace deckwright
