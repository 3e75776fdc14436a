// A painted frame is the game window's hot path, and a window at rest should
// cost no more than a bare window; start-up must not grow with the number of
// sets beyond reading their names; and the whole program should stay small in
// memory.

#include "dialogs.h"
#include "gamewindow.h"
#include "paintbox.h"
#include "ticker.h"
#include "zdkapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

class SilentDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &) override {}
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
};

// Pictures with gradients and shapes, so their PNG data costs about what a
// drawn card costs to decode, unlike a flat colour.
QImage cardPicture(int slot)
{
    QImage image(CARD_WIDTH, CARD_HEIGHT, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, CARD_WIDTH, CARD_HEIGHT);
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

// A folder with "Default.zdk" and `count - 1` copies of it under other names.
class SetsFolder {
public:
    explicit SetsFolder(int count)
    {
        TCardImages images;
        for (int slot = 0; slot < CardImageCount; ++slot)
            images[slot].assignPixels(cardPicture(slot));
        const QString first = m_dir.filePath(QStringLiteral("Default.zdk"));
        SaveCardsSet(first, images, QStringLiteral("Banc d'essai (defaut)"));
        for (int i = 1; i < count; ++i)
            QFile::copy(first, m_dir.filePath(QStringLiteral("set%1.zdk").arg(i, 4, 10, QLatin1Char('0'))));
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

// The set menu is filled when "Options" first opens: that is where the
// names of all the sets are read.
void BM_FirstOptionsOpening(benchmark::State &state)
{
    folderOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = startWindow(int(state.range(0)));
        state.ResumeTiming();
        window->Options1Click();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOptionsOpening)->ArgName("sets")->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Collects the start-up times so the ratio can be printed after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> startUp;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_StartUpToFirstFrame", 0) == 0 && run.run_type == Run::RT_Iteration)
                startUp[name] = run.GetAdjustedRealTime();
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

    std::printf("Idle over %.0f s: CPU share of a core, voluntary context switches (targets: CPU <= 0.02 %%, "
                "wake-ups as the bare window's)\n",
                milliseconds / 1000.0);
    printIdle("bare window", bare, bare);
    printIdle("game at start-up", atStart, bare);
    printIdle("game in a game", inGame, bare);
    printIdle("game repainted on every 45 ms tick", everyTick, bare);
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
    benchmark::Shutdown();
    return 0;
}
