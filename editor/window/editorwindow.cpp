#include "editorwindow.h"

#include "atomicfile.h"
#include "cardfaces.h"
#include "cardimport.h"
#include "cardsetconstants.h"
#include "cp1252validator.h"
#include "guard.h"
#include "printcommands.h"
#include "savecopies.h"
#include "setfolders.h"
#include "slotpicture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <filesystem>
#include <system_error>

namespace deckwright {

static constexpr QSize panelSize{106, 166};
static constexpr QPoint pictureInPanel{3, 3};
static constexpr int labelHeight = 13;
static constexpr int columnLeft = 8;
static constexpr int columnStep = 112;
static constexpr int upperLabelTop = 36;
static constexpr int rowStep = 188;
static constexpr int labelToPanel = 16;
static constexpr int slotsPerRow = 5;
static constexpr int nameMaxLength = CARDS_SET_NAME_MAX;

namespace {

const QString pictureFilter = QStringLiteral(
    "Tous |*.png;*.jpg;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png|Fichier image JPEG (*.jpg)|*.jpg"
    "|Fichier image JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString cardsSetFilter = QStringLiteral("Fichier Zelki Cards Set|*") + QLatin1String(cardsSetExtension);

// The set's name as a file name: what no file system or file manager takes
// well (a path separator, the characters Windows forbids, control
// characters, a leading dot that hides the file, trailing dots and spaces
// that Windows drops) becomes "_" or goes; an empty result offers no name.
QString setFileName(const QString &setName)
{
    QString name;
    for (const QChar c : setName) {
        const bool forbidden =
            c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += forbidden ? QLatin1Char('_') : c;
    }
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        return {};
    return name.endsWith(QLatin1String(".zdk"), Qt::CaseInsensitive) ? name : name + QLatin1String(".zdk");
}

FileDialogState dialogState(FileDialogState::Mode mode, const QString &filterPairs, const QString &suffix,
                            bool preview)
{
    FileDialogState state;
    state.mode = mode;
    state.filter = qtFilterFromPairs(filterPairs);
    state.defaultSuffix = suffix;
    state.picturePreview = preview;
    return state;
}

} // namespace

TForm1::TForm1(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , OpenPictureDialog1(dialogState(FileDialogState::Mode::Open, pictureFilter, {}, true))
    , SaveDialog1(dialogState(FileDialogState::Mode::Save, cardsSetFilter, QLatin1String(cardsSetSuffix), false))
    // A name typed without extension opens the ".zdk" file of that name.
    , OpenDialog1(dialogState(FileDialogState::Mode::Open, cardsSetFilter, QLatin1String(cardsSetSuffix), false))
{
    createComponents();
    connectHandlers();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::createComponents()
{
    setWindowTitle(QStringLiteral("Zelki - Deckwright"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    // Only a card-set file is taken by the window itself; pictures go to the slots.
    setAcceptDrops(true);

    auto *client = new QWidget(this);
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    Label11 = new QLabel(QStringLiteral("Nom"), client);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(8, 8, Label11->sizeHint().width(), labelHeight);

    Edit1 = new QLineEdit(QStringLiteral("(Nouveau)"), client);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(40, 4, 189, 21);
    // A file holds 31 characters of a name: a 32nd would be lost without a word.
    Edit1->setMaxLength(nameMaxLength);
    Edit1->setValidator(new Cp1252Validator(Edit1));
    // "Nom" names the box for a screen reader; it has no access letter of
    // its own, which would underline it.
    Label11->setBuddy(Edit1);
    Edit1->setAccessibleName(Label11->text());

    QWidget *previous = Edit1;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        const int left = columnLeft + columnStep * (slot % slotsPerRow);
        const int labelTop = upperLabelTop + rowStep * (slot / slotsPerRow);
        createSlot(slot, cardSlotCaption(slot), {left, labelTop}, {left, labelTop + labelToPanel});
        setTabOrder(previous, SlotViews[slot]);
        previous = SlotViews[slot];
    }
    createMenu();
    createPhotoMenus();
    createExtras();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen *screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void TForm1::createSlot(int slot, const QString &caption, QPoint labelAt, QPoint panelAt)
{
    const QString number = QString::number(slot + 1);
    QWidget *client = centralWidget();

    auto *label = new QLabel(caption, client);
    label->setObjectName(QStringLiteral("Label") + number);
    label->setGeometry(QRect(labelAt, QSize(label->sizeHint().width(), labelHeight)));
    m_slotLabels[slot] = label;

    auto *panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("Panel") + number);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(QRect(panelAt, panelSize));

    auto *image = new SlotPicture(slot, caption, panel);
    image->setObjectName(QStringLiteral("Image") + number);
    image->setGeometry(QRect(pictureInPanel, QSize(cardWidth, cardHeight)));
    SlotViews[slot] = image;
}

// The access letters differ within the menu. The shortcuts are written out
// rather than taken from the platform's standard keys, some of whose
// schemes have no Quit at all; a disabled item's shortcut is disabled with it.
void TForm1::createMenu()
{
    Fichiers1 = menuBar()->addMenu(QStringLiteral("&Fichiers"));
    Fichiers1->setObjectName(QStringLiteral("Fichiers1"));
    NewSet1 = Fichiers1->addAction(QStringLiteral("&Nouveau set de cartes"));
    NewSet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Fichiers1->addSeparator();
    OpenSet1 = Fichiers1->addAction(QStringLiteral("&Ouvrir un set de cartes"));
    OpenSet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveSet1 = Fichiers1->addAction(QStringLiteral("&Sauver le set de cartes"));
    SaveSet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Fichiers1->addSeparator();
    m_print = new PrintCommands(this, m_dialogs, [this] { return deckOf(SlotImages, SlotExtras, Edit1->text()); });
    m_print->addTo(Fichiers1);
    Fichiers1->addSeparator();
    Exit1 = Fichiers1->addAction(QStringLiteral("&Quitter"));
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TForm1::connectHandlers()
{
    connectGuarded(Fichiers1, &QMenu::aboutToShow, this, m_dialogs, [this] { Fichiers1Click(); });
    connectGuarded(NewSet1, &QAction::triggered, this, m_dialogs, [this] { NewSet1Click(); });
    connectGuarded(OpenSet1, &QAction::triggered, this, m_dialogs, [this] { OpenSet1Click(); });
    connectGuarded(SaveSet1, &QAction::triggered, this, m_dialogs, [this] { SaveSet1Click(); });
    connectGuarded(Exit1, &QAction::triggered, this, m_dialogs, [this] { Exit1Click(); });
    connectGuarded(this, &TForm1::cardsSetDropped, this, m_dialogs, [this](const QString &path) { openSet(path); });
    for (SlotPicture *image : SlotViews) {
        connectGuarded(image, &SlotPicture::clicked, this, m_dialogs, [this, image] { Image2Click(image); });
        connectGuarded(image, &SlotPicture::pictureOffered, this, m_dialogs,
                       [this, image](const QString &path) { offerPicture(image->tag(), path); });
        connectGuarded(image, &SlotPicture::pasteRefused, this, m_dialogs,
                       [this](const QString &why) { m_dialogs.warning(this, why); });
    }
    connectPhotoHandlers();
    connectExtrasHandlers();
}

bool TForm1::AllSlotsFilled() const
{
    bool filled = true;
    for (bool slotFilled : SlotFilled)
        filled = filled && slotFilled;
    return filled;
}

void TForm1::updateSaveCommand()
{
    SaveSet1->setEnabled(AllSlotsFilled());
    m_print->setEnabled(AllSlotsFilled());
}

void TForm1::FormCreate()
{
    CreateCardImages(SlotImages);
    SlotFilled.fill(false);
    updateSaveCommand();
}

void TForm1::FormDestroy()
{
    FreeCardImages(SlotImages);
}

void TForm1::Image2Click(SlotPicture *view)
{
    const QString fileName = m_dialogs.chooseFile(this, OpenPictureDialog1);
    if (!fileName.isEmpty())
        importPicture(view->tag(), fileName);
}

void TForm1::importPicture(int slot, const QString &path)
{
    const auto warn = [this](const QString &text) { m_dialogs.warning(this, text); };
    if (ImportCardImage(path, SlotImages, slot, warn))
        slotReceived(slot, {});
}

void TForm1::slotReceived(int slot, const TSharpPicture &sharp)
{
    m_lastSlot = slot;
    // The control shows the pixels the import put in the slot, so the two
    // cannot disagree and the file is decoded once.
    SlotViews[slot]->showPicture(SlotImages[slot].image());
    SlotFilled[slot] = true;
    // A sharper version kept from the picture before would disagree with
    // this one wherever a screen or a printer drew it.
    SlotExtras.Sharp[slot] = sharp;
    showExtras(slot);
    updateSaveCommand();
}

void TForm1::Fichiers1Click()
{
    updateSaveCommand();
}

void TForm1::NewSet1Click()
{
    FreeCardImages(SlotImages);
    CreateCardImages(SlotImages);
    SlotExtras = TCardSetExtras();
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        SlotFilled[slot] = false;
        SlotViews[slot]->showNothing();
        showExtras(slot);
    }
    updateSaveCommand();
}

void TForm1::OpenSet1Click()
{
    const QString fileName = m_dialogs.chooseFile(this, OpenDialog1);
    if (!fileName.isEmpty())
        openSet(fileName);
}

void TForm1::openSet(const QString &path)
{
    openSet(QFile::encodeName(path), path);
}

void TForm1::openSet(const QByteArray &nativePath, const QString &shownName)
{
    // The library applies a set wholly or not at all, so the window is
    // updated only here, after it has succeeded.
    QString name;
    QStringList dropped;
    if (!LoadCardsSet(nativePath, shownName, SlotImages, name, SlotExtras, dropped)) {
        m_dialogs.warning(this, QStringLiteral("Erreur fichier ZDK, format inconnus ou fichier corrompus."));
        return;
    }
    Edit1->setText(name);
    // A file whose entries name some slot twice leaves another without a
    // picture of its own: that one keeps what it held, perhaps nothing.
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        SlotFilled[slot] = !SlotImages[slot].isEmpty();
        if (SlotFilled[slot])
            SlotViews[slot]->showPicture(SlotImages[slot].image());
        else
            SlotViews[slot]->showNothing();
        showExtras(slot);
    }
    updateSaveCommand();
    tellDropped(dropped);
}

void TForm1::SaveSet1Click()
{
    // A first save starts in the user's own sets folder, which the game also
    // lists, offering the set's name as the file's; later ones start from
    // the file chosen last. A folder that
    // cannot be made is told before the dialog opens elsewhere, where the
    // game will not look.
    if (SaveDialog1.lastFile.isEmpty()) {
        SaveDialog1.startName = setFileName(Edit1->text());
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(userSetsPath()).toStdString(), error);
        if (!error)
            SaveDialog1.startFolder = userSetsPath();
        else
            m_dialogs.warning(this, QStringLiteral("Le dossier de vos sets de cartes, « %1 », n'a pas pu être créé : "
                                                   "%2. Enregistré ailleurs, le set n'apparaîtra pas dans le jeu.")
                                        .arg(userSetsPath(), systemErrorText(error.value())));
    }
    // Told before the file is chosen, so that the user may still cancel and mend.
    const QStringList remarks = pairRemarks(SlotImages, SlotExtras);
    if (!remarks.isEmpty())
        m_dialogs.warning(this, QStringLiteral("À vérifier avant d'enregistrer :\n\n%1\n\nVous pouvez enregistrer "
                                               "le set tel quel, ou annuler pour le corriger.")
                                    .arg(remarks.join(QLatin1Char('\n'))));
    const QString fileName = m_dialogs.chooseFile(this, SaveDialog1);
    if (!fileName.isEmpty())
        saveSet(fileName);
}

void TForm1::saveSet(const QString &path)
{
    SaveCardsSet(path, SlotImages, Edit1->text(), SlotExtras);
    m_dialogs.information(this, QStringLiteral("Sauvegarde reussie."));
}

void TForm1::offerInterruptedSaves()
{
    QList<InterruptedSave> saves;
    guarded(m_dialogs, this, [&] { saves = findInterruptedSaves(); });
    for (const InterruptedSave &save : saves) {
        guarded(m_dialogs, this, [&] {
            const QString question = QStringLiteral(
                "L'enregistrement de « %1 » a été interrompu avant sa fin : ce fichier ne contient sans doute "
                "plus un set de cartes entier.\n\nUne copie du set qu'il contenait avant est gardée dans le "
                "dossier « %2 ».\n\nRemettre cette copie à la place de « %1 » ?")
                .arg(save.target, QFileInfo(save.copy).path());
            if (m_dialogs.question(this, question)) {
                restoreInterruptedSave(save);
                m_dialogs.information(this, QStringLiteral("Le set d'avant est remis dans « %1 ».").arg(save.target));
            } else {
                const QString kept = keepInterruptedSaveCopy(save);
                m_dialogs.information(this, QStringLiteral("La copie du set d'avant reste dans « %1 ». Vous "
                                                           "pouvez l'ouvrir par « Ouvrir un set de cartes ».")
                                                .arg(kept));
            }
        });
    }
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const QString path = offeredFile(event->mimeData());
    if (!path.isEmpty() && namesCardsSet(path))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString path = offeredFile(event->mimeData());
    if (path.isEmpty() || !namesCardsSet(path)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Queued, so that the program the file came from is released before a
    // warning about the file waits for the user.
    QMetaObject::invokeMethod(this, [this, path] { emit cardsSetDropped(path); }, Qt::QueuedConnection);
}

} // namespace deckwright
