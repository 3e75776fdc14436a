#include "editorwindow.h"

#include "cp1252validator.h"
#include "errors.h"
#include "guard.h"
#include "slotpicture.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace deckwright {

namespace {

constexpr QSize panelSize{106, 166};
constexpr QPoint pictureInPanel{3, 3};
constexpr int labelHeight = 13;
constexpr int columnLeft = 8;
constexpr int columnStep = 112;
constexpr int upperLabelTop = 36;
constexpr int rowStep = 188;
constexpr int labelToPanel = 16;
constexpr int slotsPerRow = 5;
constexpr int nameMaxLength = CARDS_SET_NAME_MAX;

const QString pictureFilter = QStringLiteral(
    "Tous |*.png;*.jpg;*.jpeg;*.bmp|Portable Network Graphics (*.png)|*.png|Fichier image JPEG (*.jpg)|*.jpg"
    "|Fichier image JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString cardsSetFilter = QStringLiteral("Fichier Zelki Cards Set|*.zdk");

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

QString slotCaption(int slot)
{
    return slot == 0 ? QStringLiteral("Dos") : QStringLiteral("Carte %1").arg(slot);
}

} // namespace

TForm1::TForm1(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , OpenPictureDialog1(dialogState(FileDialogState::Mode::Open, pictureFilter, {}, true))
    , SaveDialog1(dialogState(FileDialogState::Mode::Save, cardsSetFilter, QStringLiteral("zdk"), false))
    // A name typed without extension opens the ".zdk" file of that name.
    , OpenDialog1(dialogState(FileDialogState::Mode::Open, cardsSetFilter, QStringLiteral("zdk"), false))
{
    createComponents();
    guarded(m_dialogs, this, [this] { FormCreate(); });
}

TForm1::~TForm1()
{
    guarded(m_dialogs, this, [this] { FormDestroy(); });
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

    for (int slot = 0; slot < CardImageCount; ++slot) {
        const int left = columnLeft + columnStep * (slot % slotsPerRow);
        const int labelTop = upperLabelTop + rowStep * (slot / slotsPerRow);
        createSlot(slot, slotCaption(slot), {left, labelTop}, {left, labelTop + labelToPanel});
    }
    createMenu();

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

    auto *panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("Panel") + number);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(QRect(panelAt, panelSize));

    auto *image = new SlotPicture(slot, panel);
    image->setObjectName(QStringLiteral("Image") + number);
    image->setGeometry(QRect(pictureInPanel, QSize(CARD_WIDTH, CARD_HEIGHT)));
    connect(image, &SlotPicture::clicked, this, [this, image] { Image2Click(image); });
    m_images[slot] = image;
}

void TForm1::createMenu()
{
    Fichiers1 = menuBar()->addMenu(QStringLiteral("Fichiers"));
    Fichiers1->setObjectName(QStringLiteral("Fichiers1"));
    NewSet1 = Fichiers1->addAction(QStringLiteral("Nouveau set de cartes"), this, &TForm1::NewSet1Click);
    N2 = Fichiers1->addSeparator();
    OpenSet1 = Fichiers1->addAction(QStringLiteral("Ouvrir un set de cartes"), this, &TForm1::OpenSet1Click);
    SaveSet1 = Fichiers1->addAction(QStringLiteral("Sauver le set de cartes"), this, &TForm1::SaveSet1Click);
    N1 = Fichiers1->addSeparator();
    Exit1 = Fichiers1->addAction(QStringLiteral("Quitter"), this, &TForm1::Exit1Click);
    connect(Fichiers1, &QMenu::aboutToShow, this, &TForm1::Fichiers1Click);
}

bool TForm1::AllSlotsFilled() const
{
    bool filled = true;
    for (bool slotFilled : SlotFilled)
        filled = filled && slotFilled;
    return filled;
}

void TForm1::FormCreate()
{
    CreateCardImages(SlotImages);
    SlotFilled.fill(false);
    SlotViews = m_images;
    // Saving is offered only once every slot is filled, which no slot is yet.
    SaveSet1->setEnabled(AllSlotsFilled());
}

void TForm1::FormDestroy()
{
    FreeCardImages(SlotImages);
}

void TForm1::Image2Click(SlotPicture *view)
{
    guarded(m_dialogs, this, [&] {
        const QString fileName = m_dialogs.chooseFile(this, OpenPictureDialog1);
        if (!fileName.isEmpty())
            importPicture(view->tag(), fileName);
    });
}

void TForm1::importPicture(int slot, const QString &path)
{
    const auto warn = [this](const QString &text) { m_dialogs.warning(this, text); };
    if (!ImportCardImage(path, SlotImages, slot, warn))
        return;
    // The control shows the pixels the import put in the slot, so the two
    // cannot disagree and the file is decoded once.
    SlotViews[slot]->showPicture(SlotImages[slot].image());
    SlotFilled[slot] = true;
}

void TForm1::Fichiers1Click()
{
    guarded(m_dialogs, this, [&] { SaveSet1->setEnabled(AllSlotsFilled()); });
}

void TForm1::NewSet1Click()
{
    guarded(m_dialogs, this, [&] {
        FreeCardImages(SlotImages);
        CreateCardImages(SlotImages);
        for (int slot = 0; slot < CardImageCount; ++slot) {
            SlotFilled[slot] = false;
            SlotViews[slot]->showNothing();
        }
    });
}

void TForm1::OpenSet1Click()
{
    guarded(m_dialogs, this, [&] {
        const QString fileName = m_dialogs.chooseFile(this, OpenDialog1);
        if (!fileName.isEmpty())
            openSet(fileName);
    });
}

void TForm1::openSet(const QString &path)
{
    // The library applies a set wholly or not at all, so the window is
    // updated only here, after it has succeeded.
    QString name;
    if (!LoadCardsSet(path, SlotImages, name)) {
        m_dialogs.warning(this, QStringLiteral("Erreur fichier ZDK, format inconnus ou fichier corrompus."));
        return;
    }
    Edit1->setText(name);
    for (int slot = 0; slot < CardImageCount; ++slot) {
        SlotViews[slot]->showPicture(SlotImages[slot].image());
        SlotFilled[slot] = true;
    }
}

void TForm1::SaveSet1Click()
{
    guarded(m_dialogs, this, [&] {
        const QString fileName = m_dialogs.chooseFile(this, SaveDialog1);
        if (!fileName.isEmpty())
            saveSet(fileName);
    });
}

void TForm1::saveSet(const QString &path)
{
    SaveCardsSet(path, SlotImages, Edit1->text());
    m_dialogs.information(this, QStringLiteral("Sauvegarde reussie."));
}

void TForm1::Exit1Click()
{
    guarded(m_dialogs, this, [&] { close(); });
}

} // namespace deckwright
