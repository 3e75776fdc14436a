// A painted frame is the game window's hot path, and a window at rest should
// cost no more than a bare window; start-up must not grow with the number of
// sets beyond reading their names; and the whole program should stay small in
// memory.

#include "dialogs.h"
#include "gamewindow.h"
#include "paintbox.h"
#include "playersdialog.h"
#include "setmenu.h"
#include "ticker.h"
#include "zdkapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QComboBox>
#include <QSpinBox>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class SilentDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &) override {}
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
    // "Partie à plusieurs" accepted as `seatComputerFirst` asks: the
    // computer ("Facile") in the first seat, a person in the second.
    bool runDialog(QDialog &dialog) override
    {
        auto *players = qobject_cast<zelki::PlayersDialog *>(&dialog);
        if (!players)
            return false;
        players->countBox()->setValue(2);
        players->kindBox(0)->setCurrentIndex(seatComputerFirst ? 1 : 0);
        players->strengthBox(0)->setCurrentIndex(0);
        players->kindBox(1)->setCurrentIndex(0);
        return true;
    }
    bool seatComputerFirst = true;
};

// Pictures with gradients and shapes, so their PNG data costs about what a
// drawn card costs to decode, unlike a flat colour.
QImage cardPicture(int slot)
{
    QImage image(cardWidth, cardHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, cardWidth, cardHeight);
    gradient.setColorAt(0, QColor::fromHsv(slot * 36, 120, 250));
    gradient.setColorAt(1, QColor::fromHsv((slot * 36 + 20) % 360, 220, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((slot * 36 + 180) % 360, 200, 230));
    for (int i = 0; i < slot + 1; ++i)
        painter.drawEllipse(QPointF(20 + (i % 3) * 30, 30 + (i / 3) * 40), 12, 12);
    painter.setFont(QFont(QStringLiteral("serif"), 20, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignBottom | Qt::AlignRight, QString::number(slot));
    return image;
}

// A folder with "Default.zdk" and `count - 1` other names for it: hard
// links, which are read like copies and take no room.
class SetsFolder {
public:
    explicit SetsFolder(int count)
    {
        TCardImages images;
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
            images[slot].assignPixels(cardPicture(slot));
        const QString first = m_dir.filePath(QStringLiteral("Default.zdk"));
        SaveCardsSet(first, images, QStringLiteral("Banc d'essai (defaut)"));
        const QByteArray target = QFile::encodeName(first);
        for (int i = 1; i < count; ++i) {
            const QString name = m_dir.filePath(QStringLiteral("set%1.zdk").arg(i, 5, 10, QLatin1Char('0')));
            if (link(target.constData(), QFile::encodeName(name).constData()) != 0)
                QFile::copy(first, name);
        }
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

const SetsFolder &folderOf(int count)
{
    static std::map<int, std::unique_ptr<SetsFolder>> folders;
    auto &folder = folders[count];
    if (!folder)
        folder = std::make_unique<SetsFolder>(count);
    return *folder;
}

SilentDialogs dialogs;

std::unique_ptr<zelki::TForm1> startWindow(int sets)
{
    auto window = std::make_unique<zelki::TForm1>(dialogs, 1u, folderOf(sets).path());
    window->show();
    // Until the window is exposed a repaint paints nothing.
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window->paintBox()->repaint();
    return window;
}

void BM_Repaint(benchmark::State &state)
{
    auto window = startWindow(1);
    window->timer()->stop();
    if (state.range(0))
        window->newGameAction()->trigger();
    for (auto _ : state)
        window->paintBox()->repaint();
}
BENCHMARK(BM_Repaint)->ArgName("gameRunning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstFrame(benchmark::State &state)
{
    folderOf(int(state.range(0)));
    for (auto _ : state) {
        auto window = startWindow(int(state.range(0)));
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->ArgName("sets")->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Opens "Options" and its "Ensembles" as a person does, and waits until both
// are on the screen.
void openSetMenu(QMenu *options, QMenu *sets)
{
    options->popup(QPoint(0, 0));
    sets->popup(QPoint(100, 0));
    while (!sets->windowHandle() || !sets->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    sets->repaint();
    sets->hide();
    options->hide();
}

bool setItemsShown(QMenu *sets)
{
    const QList<QAction *> items = sets->actions();
    return !items.isEmpty() && items.first()->isEnabled();
}

// The first opening of "Options" and "Ensembles", right after the window
// shows: what the player waits for (the time reported), and when the sets'
// items are in the menu (filled_ms), their names being read meanwhile.
void BM_FirstOptionsOpening(benchmark::State &state)
{
    folderOf(int(state.range(0)));
    double filled = 0;
    for (auto _ : state) {
        auto window = startWindow(int(state.range(0)));
        QElapsedTimer clock;
        clock.start();
        openSetMenu(window->optionsMenu(), window->setsMenu());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        while (!setItemsShown(window->setsMenu()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        filled += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["filled_ms"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstOptionsOpening)
    ->ArgName("sets")
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor for the same opening: a bare window whose "Options" menu holds a
// submenu of as many items as the game's menu shows at most.
void BM_BareMenuOpening(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        QMenu *options = window.menuBar()->addMenu(QStringLiteral("&Options"));
        QMenu *sets = options->addMenu(QStringLiteral("&Ensembles"));
        window.show();
        while (!window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < zelki::SetMenu::maxItems; ++i)
            sets->addAction(QStringLiteral("Ensemble %1").arg(i))->setCheckable(true);
        openSetMenu(options, sets);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BareMenuOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

// Collects the start-up times so the ratio can be printed after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> startUp;
    std::map<std::string, double> opening;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (name.rfind("BM_StartUpToFirstFrame", 0) == 0)
                startUp[name] = run.GetAdjustedRealTime();
            if (name.rfind("BM_FirstOptionsOpening", 0) == 0 || name.rfind("BM_BareMenuOpening", 0) == 0)
                opening[name.substr(0, name.find("/manual_time"))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// CPU time and wake-ups of the whole process, its threads that have ended
// included: a voluntary context switch is a thread going to sleep, so each
// one ends a wake-up.
struct Usage {
    double cpuSeconds = 0;
    long long wakeUps = 0;
};

Usage usageNow()
{
    rusage self {};
    getrusage(RUSAGE_SELF, &self);
    return {double(self.ru_utime.tv_sec + self.ru_stime.tv_sec)
                + double(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
            self.ru_nvcsw};
}

struct Idle {
    double cpuShare = 0; // of one core
    long long wakeUps = 0;
};

// What the process costs while the event loop runs with nothing to do for
// `milliseconds`; the loop's own end is one wake-up.
Idle idleFor(int milliseconds)
{
    QElapsedTimer wall;
    const Usage before = usageNow();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const Usage after = usageNow();
    return {(after.cpuSeconds - before.cpuSeconds) / (double(wall.nsecsElapsed()) / 1e9),
            after.wakeUps - before.wakeUps};
}

void printIdle(const char *what, const Idle &idle, const Idle &bare)
{
    std::printf("  %-38s %7.3f %% %6lld   / bare window:", what, 100 * idle.cpuShare, idle.wakeUps);
    if (bare.cpuShare > 0)
        std::printf(" CPU %.2f", idle.cpuShare / bare.cpuShare);
    if (bare.wakeUps > 0)
        std::printf(" wake-ups %.2f", double(idle.wakeUps) / double(bare.wakeUps));
    std::printf("\n");
}

// The shown window at rest, at start-up and in a game with no pause
// running, beside a bare window of the same size in the same run; then the
// same game given a tick every 45 ms, which is what every tick once cost.
void printIdleCost(int milliseconds)
{
    Idle bare;
    {
        QWidget plain;
        plain.resize(zelki::TForm1::paintSize);
        plain.show();
        while (!plain.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        bare = idleFor(milliseconds);
    }
    auto window = startWindow(1);
    QCoreApplication::processEvents();
    const Idle atStart = idleFor(milliseconds);
    window->newGameAction()->trigger();
    // The tick that paints the new game comes first.
    while (window->timer()->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Idle inGame = idleFor(milliseconds);
    QObject::connect(window->timer(), &zelki::Ticker::tick, window.get(), [&] { window->scheduleRepaint(); });
    window->scheduleRepaint();
    const Idle everyTick = idleFor(milliseconds);

    window.reset();

    // A game together against the computer, which plays first: its turn
    // wakes the program on the ticks of its wait, its cards and their
    // pause, and then, on the person's turn, nothing does.
    window = startWindow(1);
    QCoreApplication::processEvents();
    int ticks = 0;
    QObject::connect(window->timer(), &zelki::Ticker::tick, window.get(), [&] { ++ticks; });
    QElapsedTimer turn;
    const Usage beforeTurn = usageNow();
    turn.start();
    window->togetherAction()->trigger();
    while (window->timer()->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Usage afterTurn = usageNow();
    const double turnSeconds = double(turn.nsecsElapsed()) / 1e9;
    const bool personsTurn = window->togetherState().GameRunning
        && window->togetherState().Players.at(std::size_t(window->togetherState().CurrentPlayer)).Kind
            == TPlayerKind::Person;
    const Idle together = idleFor(milliseconds);

    // The same game alone in full screen, where the board is scaled.
    window = startWindow(1);
    window->newGameAction()->trigger();
    window->fullScreenAction()->trigger();
    while (window->timer()->isActive() || window->paintBox()->size() == zelki::TForm1::paintSize)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const Idle fullScreen = idleFor(milliseconds);

    std::printf("Idle over %.0f s: CPU share of a core, voluntary context switches (targets: CPU <= 0.02 %%, "
                "wake-ups as the bare window's)\n",
                milliseconds / 1000.0);
    printIdle("bare window", bare, bare);
    printIdle("game at start-up", atStart, bare);
    printIdle("game in a game", inGame, bare);
    printIdle("game repainted on every 45 ms tick", everyTick, bare);
    printIdle("game together, a person's turn", together, bare);
    printIdle("game in a game, in full screen", fullScreen, bare);
    std::printf("The computer's turn (wait, two cards 16 ticks apart, pause): %.2f s, %d ticks, %lld wake-ups "
                "(%.1f per tick); then the person's turn%s\n",
                turnSeconds, ticks, afterTurn.wakeUps - beforeTurn.wakeUps,
                ticks > 0 ? double(afterTurn.wakeUps - beforeTurn.wakeUps) / ticks : 0.0,
                personsTurn ? "" : " (NOT REACHED)");
    if (everyTick.cpuShare > 0)
        std::printf("In a game at rest / ticking every 45 ms: CPU %.3f\n", inGame.cpuShare / everyTick.cpuShare);
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No set of the person running the benchmark joins the menus.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Nor do the players this one remembers.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    {
        // Measured first, before the benchmarks' own folders and windows.
        auto window = startWindow(1);
        QCoreApplication::processEvents();
        std::printf("Resident memory after start-up: %.1f MiB (target <= 35)\n", residentMiB());
    }

    // ZELKI_IDLE_MS shortens the idle measurement for a quick look.
    const int idleMilliseconds = qEnvironmentVariableIntValue("ZELKI_IDLE_MS");
    printIdleCost(idleMilliseconds > 0 ? idleMilliseconds : 10000);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto one = reporter.startUp.find("BM_StartUpToFirstFrame/sets:1");
    const auto many = reporter.startUp.find("BM_StartUpToFirstFrame/sets:1000");
    if (one != reporter.startUp.end() && many != reporter.startUp.end())
        std::printf("Start-up with 1000 sets / with 1 set: %.2f (target <= 1.5)\n", many->second / one->second);
    const auto bare = reporter.opening.find("BM_BareMenuOpening");
    const auto tenThousand = reporter.opening.find("BM_FirstOptionsOpening/sets:10000");
    if (bare != reporter.opening.end() && tenThousand != reporter.opening.end())
        std::printf("First opening of the set menu with 10000 sets: %.1f ms (target <= 200), %.2f x a bare "
                    "window's menu (%.1f ms)\n",
                    tenThousand->second, tenThousand->second / bare->second, bare->second);
    benchmark::Shutdown();
    return 0;
}
