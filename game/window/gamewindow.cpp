#include "gamewindow.h"

#include "dialogs.h"
#include "guard.h"
#include "paintbox.h"
#include "pathscan.h"
#include "setmenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace zelki {

namespace {

constexpr int paintWidth = 794;
constexpr int paintHeight = 525;
constexpr int tickMilliseconds = 45;
constexpr int boardLeft = 10;
constexpr int chancesFromRight = 120;
constexpr int chancesTop = 10;
const QColor background(116, 84, 156);

const QString startUpFailure = QStringLiteral("Imposible de charger le jeux.");
const QString defaultSetFile = QStringLiteral("Default.zdk");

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
    , SetsPath(setsPath)
    , m_chancesFont(QStringLiteral("arial"))
{
    createComponents();
    guarded(m_dialogs, nullptr, [this] { FormCreate(); });
}

TForm1::~TForm1()
{
    FreeCardImages(CardImages);
}

template <typename Body> void TForm1::handle(Body &&body)
{
    guarded(m_dialogs, this, std::forward<Body>(body));
}

void TForm1::createComponents()
{
    setWindowTitle(QStringLiteral("Zelki"));
    // A minimise box and a close box; the size is fixed, so no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Partie1 = menuBar()->addMenu(QStringLiteral("Partie"));
    Nouvelle1 = Partie1->addAction(QStringLiteral("Nouvelle"));
    N1 = Partie1->addSeparator();
    Quitter1 = Partie1->addAction(QStringLiteral("Quitter"));
    connect(Nouvelle1, &QAction::triggered, this, [this] { handle([this] { Nouvelle1Click(); }); });
    connect(Quitter1, &QAction::triggered, this, [this] { handle([this] { Quitter1Click(); }); });

    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
    Ensembles1 = Options1->addMenu(QStringLiteral("Ensembles"));
    connect(Options1, &QMenu::aboutToShow, this, [this] { handle([this] { Options1Click(); }); });
    m_setGroup = new QActionGroup(this);
    // Radio marks, yet the checked item can be chosen again to clear its mark.
    m_setGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    PaintBox1 = new PaintBox(this);
    PaintBox1->setFixedSize(paintWidth, paintHeight);
    PaintBox1->onPaint = [this](QPainter &canvas) { handle([&] { PaintBox1Paint(canvas); }); };
    PaintBox1->onMouseDown = [this](QMouseEvent *e) { handle([&] { PaintBox1MouseDown(e); }); };
    PaintBox1->onMouseMove = [this](QMouseEvent *e) { handle([&] { PaintBox1MouseMove(e); }); };
    PaintBox1->onMouseUp = [this](QMouseEvent *e) { handle([&] { PaintBox1MouseUp(e); }); };
    setCentralWidget(PaintBox1);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setInterval(tickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { handle([this] { Timer1Timer(); }); });

    m_chancesFont.setPointSize(14);
    m_chancesAscent = QFontMetrics(m_chancesFont, PaintBox1).ascent();
}

// The folder is scanned once, here; of the sets only "Default.zdk" is read
// before the first frame. Their names wait for the first opening of
// "Options", so that a folder of a thousand sets starts as fast as a folder
// of one.
void TForm1::FormCreate()
{
    CreateCardImages(CardImages);

    TPathScanner scanner;
    scanner.RootPath = SetsPath;
    scanner.Extension = QStringLiteral(".zdk");
    scanner.FilterByExtension = true;
    scanner.Scan(SetFiles);
    if (SetFiles.isEmpty())
        return failStartUp();

    try {
        QString name;
        if (!LoadCardsSet(SetsPath + defaultSetFile, CardImages, name))
            return failStartUp();
    } catch (const std::exception &e) {
        // No pictures to play with, whatever the cause: the same failure,
        // with the reason beneath it.
        return failStartUp(QString::fromUtf8(e.what()));
    }

    GameState.GameRunning = false;
    LayoutBoard(GameState.Board, boardLeft, PaintBox1->height() / 2 - 250);
    DealCards(GameState.Board, m_random);
    m_started = true;
}

void TForm1::addSetItems()
{
    for (qsizetype i = 0; i < SetFiles.size(); ++i) {
        const QString caption = setCaption(SetsPath, SetFiles[i]);
        auto *item = new QAction(menuText(caption), Ensembles1);
        item->setData(int(i));
        item->setCheckable(true);
        // Checked before it joins the group, so that every default set
        // starts checked rather than only the last one.
        item->setChecked(isDefaultSetName(caption));
        m_setGroup->addAction(item);
        Ensembles1->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { handle([this, item] { CardsSetsClick(item); }); });
    }
}

void TForm1::failStartUp(const QString &details)
{
    m_dialogs.warning(nullptr, startUpFailure, details);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_centred && screen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen()->availableGeometry()));
        m_centred = true;
    }
    Timer1->start();
}

void TForm1::hideEvent(QHideEvent *event)
{
    Timer1->stop();
    QMainWindow::hideEvent(event);
}

void TForm1::PaintBox1Paint(QPainter &canvas)
{
    canvas.fillRect(PaintBox1->rect(), background);
    const bool running = GameState.GameRunning;
    for (const auto &row : GameState.Board) {
        for (const TBoardCell &cell : row) {
            const bool showFace = !running || cell.FaceUp || cell.Found;
            const int slot = showFace ? cell.CardValue : 0;
            canvas.drawImage(QPoint(cell.CardRect.Left, cell.CardRect.Top), CardImages.at(slot).image());
        }
    }
    if (!running)
        return;
    canvas.setFont(m_chancesFont);
    canvas.setPen(Qt::white);
    canvas.drawText(QPoint(PaintBox1->width() - chancesFromRight, chancesTop + m_chancesAscent),
                    QStringLiteral("Chances : %1").arg(GameState.Chances));
}

void TForm1::PaintBox1MouseDown(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    PressAt(GameState, at.x(), at.y(), event->buttons().testFlag(Qt::LeftButton));
}

void TForm1::PaintBox1MouseMove(QMouseEvent *event)
{
    m_pointerAt = event->position().toPoint();
    updatePointer();
}

void TForm1::PaintBox1MouseUp(QMouseEvent *event)
{
    ReleaseTurn(GameState);
    // The card just turned, or the game just ended, changes what lies under the pointer.
    m_pointerAt = event->position().toPoint();
    updatePointer();
}

void TForm1::Timer1Timer()
{
    PaintBox1->repaint();
    PauseTick(GameState);
    updatePointer();
}

// The hand exactly where a press and release would turn a card; the arrow
// everywhere else and whenever no game runs. Set only on a change: this runs
// on every tick.
void TForm1::updatePointer()
{
    const bool hand = GameState.GameRunning && CanTurnAt(GameState, m_pointerAt.x(), m_pointerAt.y());
    const Qt::CursorShape shape = hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (PaintBox1->cursor().shape() != shape)
        PaintBox1->setCursor(shape);
}

void TForm1::Nouvelle1Click()
{
    NewGame(GameState, m_random);
}

void TForm1::Quitter1Click()
{
    close();
}

void TForm1::CardsSetsClick(QAction *item)
{
    if (item->isChecked()) {
        for (QAction *other : m_setGroup->actions()) {
            if (other != item)
                other->setChecked(false);
        }
    }
    const int i = item->data().toInt();
    QString name;
    if (LoadCardsSet(SetsPath + SetFiles.at(i), CardImages, name))
        PaintBox1->repaint();
}

// The set may change only between games; recomputed each time the menu
// opens, so it comes back once a game is over.
void TForm1::Options1Click()
{
    if (!m_setItemsAdded) {
        // Once only, even if reading a name fails.
        m_setItemsAdded = true;
        addSetItems();
    }
    Ensembles1->menuAction()->setEnabled(!GameState.GameRunning);
}

} // namespace zelki
