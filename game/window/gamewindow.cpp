#include "gamewindow.h"

#include "boardaccessible.h"
#include "boardfocus.h"
#include "cardsetconstants.h"
#include "dialogs.h"
#include "fullscreen.h"
#include "guard.h"
#include "menuaccessible.h"
#include "paintbox.h"
#include "pathscan.h"
#include "playersdialog.h"
#include "playerssettings.h"
#include "setfiles.h"
#include "setfolders.h"
#include "setmenu.h"
#include "singleplay.h"
#include "ticker.h"
#include "togetherplay.h"
#include "wordband.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <utility>

namespace zelki {

namespace {

constexpr int boardLeft = 10;
constexpr QColor background(116, 84, 156);
constexpr QLatin1String startUpFailure("Imposible de charger le jeux.");
const QString defaultSetFile = QStringLiteral("Default") + QLatin1String(cardsSetExtension);
const QString setsBetweenGames = QStringLiteral("L'ensemble de cartes se change entre deux parties.");
constexpr int readNamesAfterMilliseconds = 250;
const QString showWordsKey = QStringLiteral("plateau/afficherMots");

QSettings gameSettings()
{
    return QSettings(QStringLiteral("zelki"), QStringLiteral("Zelki"));
}

// Whether two folder paths lead to one folder, so that a user whose own
// folder is the shipped one does not see every set twice.
bool isSameFolder(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString TForm1::defaultSetsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/CardsSets/");
}

TForm1::TForm1(Dialogs &dialogs, std::mt19937::result_type seed, const QString &setsPath,
               QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_engine(seed)
    , m_random(randomFrom(m_engine))
    , m_single(std::make_unique<SinglePlay>(m_random, m_announcer, m_words))
    , m_together(std::make_unique<TogetherPlay>(m_random, m_announcer, m_words))
    , m_game(m_single.get())
    , SetsPath(setsPath)
{
    createComponents();
    guardedReporting([this] { FormCreate(); }, [this](const QString &error) { failStartUp(error); });
}

TForm1::~TForm1()
{
    // The board's keys and what screen readers read of it look at the games,
    // which go before the board and its focus events do.
    m_boardAccessibility.reset();
    delete std::exchange(m_boardFocus, nullptr);
    FreeCardImages(CardImages);
}

void TForm1::createComponents()
{
    setWindowTitle(QStringLiteral("Zelki"));
    // A minimise box and a close box; the size is fixed, so no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The menu bar reads its own small icon with Qt's guess of the picture's
    // format, which loads every image-format plugin installed (TIFF, WebP,
    // SVG and the rest) to ask each of them, before the first frame; the
    // icon is a PNG, which Qt reads itself.
    {
        const QStringList pluginFolders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        menuBar();
        QCoreApplication::setLibraryPaths(pluginFolders);
    }
    Partie1 = menuBar()->addMenu(QStringLiteral("&Partie"));
    Nouvelle1 = Partie1->addAction(QStringLiteral("&Nouvelle"));
    Nouvelle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Plusieurs1 = Partie1->addAction(QStringLiteral("Nouvelle partie à &plusieurs…"));
    Plusieurs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    Partie1->addSeparator();
    Quitter1 = Partie1->addAction(QStringLiteral("&Quitter"));
    Quitter1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connectGuarded(Nouvelle1, &QAction::triggered, this, m_dialogs, [this] { Nouvelle1Click(); });
    connectGuarded(Plusieurs1, &QAction::triggered, this, m_dialogs, [this] { Plusieurs1Click(); });
    connectGuarded(Quitter1, &QAction::triggered, this, m_dialogs, [this] { Quitter1Click(); });
    // The desktop's key for the menu bar; Qt leaves it to the program.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connectGuarded(menuKey, &QShortcut::activated, this, m_dialogs, [this] { openFirstMenu(); });

    Options1 = menuBar()->addMenu(QStringLiteral("&Options"));
    Ensembles1 = Options1->addMenu(QStringLiteral("&Ensembles"));
    setGreyedReason(Ensembles1->menuAction(), setsBetweenGames);
    connectGuarded(Options1, &QMenu::aboutToShow, this, m_dialogs, [this] { Options1Click(); });
    // Off until asked for: the cards' pictures are the set maker's, and a
    // word written over them is a help some players want and others not.
    Mots1 = Options1->addAction(QStringLiteral("Afficher les &mots"));
    Mots1->setCheckable(true);
    Mots1->setChecked(gameSettings().value(showWordsKey, false).toBool());
    connectGuarded(Mots1, &QAction::toggled, this, m_dialogs, [this](bool checked) { Mots1Click(checked); });
    PleinEcran1 = Options1->addAction(QStringLiteral("&Plein écran"));
    PleinEcran1->setShortcut(QKeySequence(Qt::Key_F11));
    PleinEcran1->setCheckable(true);
    connectGuarded(PleinEcran1, &QAction::toggled, this, m_dialogs, [this](bool checked) { PleinEcran1Click(checked); });
    m_setMenu = new SetMenu(Ensembles1, this, m_dialogs);
    connectGuarded(m_setMenu, &SetMenu::itemTriggered, this, m_dialogs, [this](QAction *item) { CardsSetsClick(item); });
    connectGuarded(m_setMenu, &SetMenu::chosen, this, m_dialogs, [this](qsizetype index) { loadSet(index); });

    PaintBox1 = new PaintBox(this);
    PaintBox1->setFixedSize(paintSize);
    connectGuarded(PaintBox1, &PaintBox::painting, this, m_dialogs,
                   [this](QPainter &canvas) { PaintBox1Paint(canvas); });
    connectGuarded(PaintBox1, &PaintBox::mousePressed, this, m_dialogs,
                   [this](QMouseEvent *event) { PaintBox1MouseDown(event); });
    connectGuarded(PaintBox1, &PaintBox::mouseMoved, this, m_dialogs,
                   [this](QMouseEvent *event) { PaintBox1MouseMove(event); });
    connectGuarded(PaintBox1, &PaintBox::mouseReleased, this, m_dialogs,
                   [this](QMouseEvent *event) { PaintBox1MouseUp(event); });
    setCentralWidget(PaintBox1);
    const BoardView &seen = *this;
    m_boardFocus = new BoardFocus(PaintBox1, seen);
    m_boardAccessibility = std::make_unique<BoardAccessibility>(PaintBox1, seen, [this](TBoardPos cell) {
        guarded(m_dialogs, this, [&] { turnCard(cell); });
    });
    // The board is the window's one control: it has the focus from the start.
    PaintBox1->setFocus(Qt::OtherFocusReason);
    connectGuarded(m_boardFocus, &BoardFocus::turnRequested, this, m_dialogs, [this] { TurnFocusedCard(); });
    connectGuarded(m_boardFocus, &BoardFocus::frameReturned, this, m_dialogs, [this] { announce(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_fullScreen = new FullScreen(this, PaintBox1, paintSize, PleinEcran1);

    Timer1 = new Ticker(this);
    connectGuarded(Timer1, &Ticker::tick, this, m_dialogs, [this] { Timer1Timer(); });
}

// The folders are scanned once, here; of the sets only "Default.zdk" is read
// before the first frame. Their names are read off the window's thread once
// it shows, so that a folder of a thousand sets starts as fast as a folder of
// one and "Options" opens at once.
void TForm1::FormCreate()
{
    CreateCardImages(CardImages);

    listSets(SetsPath);
    const qsizetype shippedCount = SetFiles.size();
    const QString userPath = userSetsPath();
    if (!isSameFolder(userPath, SetsPath))
        listSets(userPath);
    if (SetFiles.isEmpty())
        return failStartUp();

    // The shipped folder's, never the user's: the game's own first set.
    const QString defaultSet = SetsPath + defaultSetFile;
    if (!loadSetFile(QFile::encodeName(defaultSet), defaultSet, CardImages, CardExtras))
        return failStartUp();
    // Before the deal, which draws each value's sides after it.
    useExtras();

    m_setMenu->setFiles(SetFiles, shippedCount, QFile::encodeName(defaultSet));
    const int boardTop = PaintBox1->height() / 2 - 250;
    m_single->layOut(boardLeft, boardTop);
    m_together->layOut(boardLeft, boardTop);
    m_started = true;
}

// Appends the set files of `folder`, a path ending with "/", in the order its
// scan gives them; a folder whose name ends in ".zdk" is no set.
void TForm1::listSets(const QString &folder)
{
    TPathScanner scanner;
    scanner.RootPath = folder;
    scanner.Extension = QLatin1String(cardsSetExtension);
    scanner.FilterByExtension = true;
    QByteArrayList names;
    scanner.Scan(names);
    const QByteArray nativeFolder = QFile::encodeName(folder);
    for (const QByteArray &name : names) {
        if (isRegularFile(nativeFolder + name))
            SetFiles.append(nativeFolder + name);
    }
}

// The informative text says where the sets were looked for, so that the
// player knows where to put them, and then why the default set failed, when
// an error said so.
void TForm1::failStartUp(const QString &error)
{
    QString details = QStringLiteral("Les ensembles de cartes sont cherchés dans « %1 ».")
                          .arg(QDir::toNativeSeparators(SetsPath));
    if (!error.isEmpty())
        details += QStringLiteral("\n\n") + error;
    m_dialogs.warning(nullptr, startUpFailure, details);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_centred && screen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen()->availableGeometry()));
        m_centred = true;
        // After the first frame, which the reading would only slow down.
        QTimer::singleShot(readNamesAfterMilliseconds, m_setMenu, &SetMenu::startReading);
    }
    // A window coming back from the task bar keeps the rhythm it never lost.
    if (!Timer1->isStarted())
        Timer1->start();
}

// Qt also sends a hide event, a spontaneous one, when the window is
// minimised; a reveal pause must go on then, so only a real hide stops the
// timer.
void TForm1::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        Timer1->stop();
    QMainWindow::hideEvent(event);
}

const TGameState &TForm1::gameState() const
{
    return m_single->state();
}

const TTogetherState &TForm1::togetherState() const
{
    return m_together->state();
}

bool TForm1::isTogether() const
{
    return m_game == m_together.get();
}

const TPlayState &TForm1::play() const
{
    return m_game->play();
}

QString TForm1::status() const
{
    return m_game->status();
}

TBoardPos TForm1::focusedCell() const
{
    return m_boardFocus->focusedCell();
}

QRect TForm1::shownRect(const QRect &layoutRect) const
{
    return frameScale().toArea(layoutRect);
}

FrameScale TForm1::frameScale() const
{
    const TRect &first = m_game->play().Board[0][0].CardRect;
    return FrameScale::fitting(paintSize, PaintBox1->size(), PaintBox1->devicePixelRatioF(),
                               QPoint(first.Left, first.Top));
}

QPoint TForm1::onBoard(const QMouseEvent *event) const
{
    return frameScale().toFrame(event->position());
}

void TForm1::PaintBox1Paint(QPainter &canvas)
{
    // In full screen this also fills the bands around the classic frame.
    canvas.fillRect(PaintBox1->rect(), background);
    canvas.setTransform(frameScale().transform());
    paintCards(canvas);
    m_game->paintStatus(canvas, QRect(QPoint(0, 0), paintSize));
    m_boardFocus->paintFrame(canvas);
}

// Each picture is made at the size it is drawn and placed on whole device
// pixels, so that a frame copies it rather than scales it: scaled on every
// paint, a board in full screen would cost many times a classic one, and
// softer. In the classic window at a ratio of 1 the set's own pictures are
// drawn where they always were.
void TForm1::paintCards(QPainter &canvas)
{
    const FrameScale scale = frameScale();
    const qreal ratio = PaintBox1->devicePixelRatioF();
    const QSize cardPixels = scale.toDevice(QSize(cardWidth, cardHeight));
    const TPlayState &shown = m_game->play();
    for (const auto &row : shown.Board) {
        for (const TBoardCell &cell : row) {
            const bool faceShown = isFaceShown(shown, cell);
            const int slot = faceShown ? cell.CardValue : 0;
            const bool second = faceShown && cell.Side == 1 && CardExtras.hasSecondFace(slot);
            const CardSide side = second ? CardSide::Second : CardSide::First;
            const QImage &picture = m_pictures.picture(slot, side, cardPixels);
            const QPoint at(cell.CardRect.Left, cell.CardRect.Top);
            const QPointF device(scale.toDevice(at));
            canvas.save();
            canvas.resetTransform();
            canvas.drawImage(QRectF(device / ratio, QSizeF(picture.size()) / ratio), picture);
            canvas.restore();
            if (faceShown && slot != 0 && Mots1->isChecked())
                paintCardWord(canvas, QRect(at, m_pictures.natural(slot, side).size()), m_words.wordOf(cell));
        }
    }
}

void TForm1::PaintBox1MouseDown(QMouseEvent *event)
{
    const QPoint at = onBoard(event);
    m_game->pressAt(at.x(), at.y(), event->buttons().testFlag(Qt::LeftButton));
}

void TForm1::PaintBox1MouseMove(QMouseEvent *event)
{
    m_pointerAt = onBoard(event);
    updatePointer();
}

// The card under the last press, through the rules; what it did is painted
// and told on the next tick.
void TForm1::PaintBox1MouseUp(QMouseEvent *event)
{
    if (m_game->release())
        scheduleRepaint();
    // The card just turned, or the game just ended, changes what lies under the pointer.
    m_pointerAt = onBoard(event);
    updatePointer();
}

// A change is painted on the tick after it, as when every tick repainted the
// whole board, so the player sees the same frames at the same moments; a
// tick with nothing new paints nothing, and with nothing due (no repaint, no
// pause, no computer's card, nothing to announce) no tick comes at all. The
// tick that ends a pause turns the cards back after its paint, so the backs
// show on the next one.
void TForm1::Timer1Timer()
{
    if (m_repaintDue) {
        m_repaintDue = false;
        PaintBox1->repaint();
    }
    if (m_game->tick())
        scheduleRepaint();
    updatePointer();
    announce();
    if (m_game->needsTicks())
        Timer1->wake();
}

void TForm1::announce()
{
    m_announcer.announce(PaintBox1, m_boardFocus->focusedCell(), m_boardFocus->frameAway());
}

void TForm1::scheduleRepaint()
{
    m_repaintDue = true;
    Timer1->wake();
}

void TForm1::turnCard(TBoardPos cell)
{
    if (m_game->turn(cell))
        scheduleRepaint();
    updatePointer();
}

// As Alt and the first menu's letter do: the menu opens on its first item.
void TForm1::openFirstMenu()
{
    menuBar()->setActiveAction(Partie1->menuAction());
    Partie1->setActiveAction(Partie1->actions().value(0));
}

// The hand exactly where a press and release would turn a card; the arrow
// everywhere else, whenever no game runs and during a computer's turn. Set
// only on a change: this runs on every tick.
void TForm1::updatePointer()
{
    const bool hand = m_game->canTurnAt(m_pointerAt.x(), m_pointerAt.y());
    const Qt::CursorShape shape = hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (PaintBox1->cursor().shape() != shape)
        PaintBox1->setCursor(shape);
}

// Space or Enter on the board: the framed card, through the same rules as a
// click.
void TForm1::TurnFocusedCard()
{
    turnCard(m_boardFocus->cell());
}

// Always the game alone, also after a game together, whose computers stop
// at once: they play only on the ticks the window gives the game in play.
void TForm1::Nouvelle1Click()
{
    m_game = m_single.get();
    m_single->newGame();
    scheduleRepaint();
}

// The players of the last game together are offered again, from one run to
// the next; cancelling the dialog leaves the game in play as it was.
void TForm1::Plusieurs1Click()
{
    QSettings settings = gameSettings();
    PlayersDialog dialog(readPlayers(settings), this);
    if (!m_dialogs.runDialog(dialog))
        return;
    const PlayersChoice choice = dialog.choice();
    writePlayers(settings, choice);
    m_game = m_together.get();
    m_together->newGame(playersOf(choice));
    scheduleRepaint();
}

void TForm1::Quitter1Click()
{
    close();
}

void TForm1::CardsSetsClick(QAction *item)
{
    // The group clears only the item it last knew as checked, and several
    // default sets may start checked: every other mark is cleared here.
    if (item->isChecked()) {
        for (QAction *other : m_setMenu->group()->actions()) {
            if (other != item)
                other->setChecked(false);
        }
    }
    loadSet(item->data().toInt());
}

void TForm1::loadSet(qsizetype index)
{
    const QByteArray &file = SetFiles.at(index);
    if (loadSetFile(file, QFile::decodeName(file), CardImages, CardExtras)) {
        useExtras();
        PaintBox1->repaint();
        m_repaintDue = false;
        // Qt tells no one of the new check mark.
        m_announcer.setChosen(m_setMenu->textOf(index));
        Timer1->wake();
    }
}

void TForm1::useExtras()
{
    m_pictures.clear();
    m_words.setFrom(CardExtras);
    std::array<bool, 10> secondFaces{};
    for (int value = 1; value < CARD_IMAGE_COUNT; ++value)
        secondFaces[std::size_t(value)] = CardExtras.hasSecondFace(value);
    m_single->useSecondFaces(secondFaces);
    m_together->useSecondFaces(secondFaces);
}

// Remembered from one run to the next; the board shows the change at once.
void TForm1::Mots1Click(bool checked)
{
    gameSettings().setValue(showWordsKey, checked);
    scheduleRepaint();
}

// The board's way of painting follows the paint box's size, which the switch
// changes; the tick's rhythm and the game are untouched.
void TForm1::PleinEcran1Click(bool checked)
{
    m_fullScreen->setOn(checked);
}

// The set may change only between games; recomputed each time the menu
// opens, so it comes back once a game is over.
void TForm1::Options1Click()
{
    m_setMenu->fill();
    Ensembles1->menuAction()->setEnabled(!m_game->play().GameRunning);
}

} // namespace zelki
