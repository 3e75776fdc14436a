// A painted frame is the game window's hot path, and a window at rest should
// cost no more than its 45 ms tick; start-up must not grow with the number of
// sets beyond reading their names; and the whole program should stay small in
// memory.

#include "dialogs.h"
#include "gamewindow.h"
#include "paintbox.h"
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
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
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

// A folder with "Default.zdk" and `count - 1` copies of it under other names.
class SetsFolder {
public:
    explicit SetsFolder(int count)
    {
        TCardImages images;
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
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

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of one core the process uses while the event loop runs the shown
// window, with its real timer, for `milliseconds`.
double idleShare(int milliseconds)
{
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);
}

// Idle cost at start-up and in a game with no pause running; then the same
// game with a repaint due on every tick, which is what every tick once cost.
void printIdleCost(int milliseconds)
{
    double bareTimer = 0;
    {
        // The least a 45 ms tick can cost: a timer that does nothing.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.start(45);
        bareTimer = idleShare(milliseconds);
    }
    auto window = startWindow(1);
    QCoreApplication::processEvents();
    const double atStart = idleShare(milliseconds);
    window->newGameAction()->trigger();
    const double inGame = idleShare(milliseconds);
    QObject::connect(window->timer(), &QTimer::timeout, window.get(), [&] { window->scheduleRepaint(); });
    const double everyTick = idleShare(milliseconds);
    std::printf("Idle CPU of the shown window over %.0f s: at start-up %.3f %%, in a game %.3f %% of a core "
                "(target <= 0.1)\n",
                milliseconds / 1000.0, 100 * atStart, 100 * inGame);
    std::printf("The same game repainted on every tick: %.3f %%; at rest / repainting: %.3f\n",
                100 * everyTick, everyTick > 0 ? inGame / everyTick : 0.0);
    std::printf("A bare 45 ms timer doing nothing: %.3f %%; in a game / bare timer: %.2f\n", 100 * bareTimer,
                bareTimer > 0 ? inGame / bareTimer : 0.0);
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
