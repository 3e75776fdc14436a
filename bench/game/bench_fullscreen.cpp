// The game in full screen on a 1920 x 1080 screen: a repaint should cost no
// more than twice what a bare window pays to paint the same scaled board, the
// switch pays once for the pictures at their new size, and only that size is
// kept. The set carries sharper versions, as a set made for large screens
// does.

#include "dialogs.h"
#include "drawncards.h"
#include "framescale.h"
#include "gamewindow.h"
#include "paintbox.h"
#include "sharppicture.h"
#include "ticker.h"
#include "zdkapi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr QSize screenSize{1920, 1080};
const QPoint boardOrigin(10, 12);
const QColor background(116, 84, 156);

class SilentDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &) override {}
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
    bool runDialog(QDialog &) override { return false; }
};

// A drawn card at the size the editor stores: the same shapes, finer.
QImage sharpCard(int slot)
{
    return drawnCard(slot).scaled(sharpPictureMaxSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// "Default.zdk" whose back and faces have sharper versions: the first five
// as drawn pictures (PNG), the rest as photos (JPEG).
class SharpSet {
public:
    SharpSet()
    {
        TCardImages images;
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
            const QImage sharp = sharpCard(slot);
            images[slot].assignPixels(reducePicture(sharp, QSize(cardWidth, cardHeight)));
            m_extras.Sharp[std::size_t(slot)] =
                encodeSharpPicture(sharp, slot < 5 ? SharpFormat::Png : SharpFormat::Jpeg);
        }
        SaveCardsSet(m_dir.filePath(QStringLiteral("Default.zdk")), images, QStringLiteral("Grand format (defaut)"),
                     m_extras);
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    const TCardSetExtras &extras() const { return m_extras; }

private:
    QTemporaryDir m_dir;
    TCardSetExtras m_extras;
};

const SharpSet &sharpSet()
{
    static const SharpSet set;
    return set;
}

SilentDialogs dialogs;

void waitExposed(QWidget &widget)
{
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents();
}

// Until the window has the screen and its layout has given the board the
// room; and until the window system has answered.
void waitFullScreen(zelki::TForm1 &window)
{
    do
        QCoreApplication::processEvents();
    while (window.size() != window.screen()->geometry().size() || window.paintBox()->size() == zelki::TForm1::paintSize);
}

void waitClassic(zelki::TForm1 &window)
{
    do
        QCoreApplication::processEvents();
    while (window.isFullScreen() || window.paintBox()->size() != zelki::TForm1::paintSize);
}

std::unique_ptr<zelki::TForm1> fullScreenWindow(bool gameRunning)
{
    auto window = std::make_unique<zelki::TForm1>(dialogs, 1u, sharpSet().path());
    window->show();
    waitExposed(*window);
    window->timer()->stop();
    window->fullScreenAction()->trigger();
    waitFullScreen(*window);
    if (gameRunning)
        window->newGameAction()->trigger();
    window->paintBox()->repaint();
    return window;
}

// The floor: a plain widget of the paint box's size that paints the same
// board with the same pictures, made once at the same size: the background,
// eighteen copies and, in a game, the chances.
class BareBoard final : public QWidget {
public:
    BareBoard(QSize size, bool gameRunning)
        : m_gameRunning(gameRunning)
    {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_font.setPointSize(14);
    }

    void prepare()
    {
        m_scale = zelki::FrameScale::fitting(zelki::TForm1::paintSize, size(), devicePixelRatioF(), boardOrigin);
        const QSize pixels = m_scale.toDevice(QSize(cardWidth, cardHeight));
        for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
            m_pictures[std::size_t(slot)] = decodeSharpPicture(sharpSet().extras().Sharp[std::size_t(slot)], pixels);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        canvas.fillRect(rect(), background);
        const qreal ratio = devicePixelRatioF();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 6; ++column) {
                const QImage &picture = m_pictures[std::size_t(m_gameRunning ? 0 : (row * 6 + column) % 9 + 1)];
                const QPoint at = boardOrigin + QPoint(column * 110, row * 170);
                canvas.drawImage(QRectF(QPointF(m_scale.toDevice(at)) / ratio, QSizeF(picture.size()) / ratio), picture);
            }
        }
        if (m_gameRunning) {
            canvas.setTransform(m_scale.transform());
            canvas.setFont(m_font);
            canvas.setPen(Qt::white);
            canvas.drawText(QPoint(674, 30), QStringLiteral("Chances : 7"));
        }
    }

private:
    bool m_gameRunning;
    QFont m_font{QStringLiteral("arial")};
    zelki::FrameScale m_scale;
    std::array<QImage, CARD_IMAGE_COUNT> m_pictures;
};

QSize fullScreenBoardSize()
{
    static const QSize size = [] { return fullScreenWindow(false)->paintBox()->size(); }();
    return size;
}

void BM_FullScreenRepaint(benchmark::State &state)
{
    auto window = fullScreenWindow(state.range(0) != 0);
    for (auto _ : state)
        window->paintBox()->repaint();
}
BENCHMARK(BM_FullScreenRepaint)->ArgName("gameRunning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BareScaledRepaint(benchmark::State &state)
{
    BareBoard board(fullScreenBoardSize(), state.range(0) != 0);
    board.show();
    waitExposed(board);
    board.prepare();
    board.repaint();
    for (auto _ : state)
        board.repaint();
}
BENCHMARK(BM_BareScaledRepaint)->ArgName("gameRunning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// F11 to the first full-screen frame, which decodes the shown pictures at
// their new size, and back to the classic window.
void BM_SwitchToFullScreen(benchmark::State &state)
{
    zelki::TForm1 window(dialogs, 1u, sharpSet().path());
    window.show();
    waitExposed(window);
    window.timer()->stop();
    for (auto _ : state) {
        window.fullScreenAction()->trigger();
        waitFullScreen(window);
        window.paintBox()->repaint();
        state.PauseTiming();
        window.fullScreenAction()->trigger();
        waitClassic(window);
        window.paintBox()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchToFullScreen)->Unit(benchmark::kMillisecond);

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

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

// What the pictures cost in memory: none beyond the set's own in the classic
// window, one size in full screen, none again once back.
void printMemory()
{
    zelki::TForm1 window(dialogs, 1u, sharpSet().path());
    window.show();
    waitExposed(window);
    window.timer()->stop();
    window.paintBox()->repaint();
    const double classic = residentMiB();
    const qint64 classicBytes = window.cardPictures().bytesMade();
    window.fullScreenAction()->trigger();
    waitFullScreen(window);
    window.paintBox()->repaint();
    const qint64 fullBytes = window.cardPictures().bytesMade();
    const double full = residentMiB();
    window.fullScreenAction()->trigger();
    waitClassic(window);
    window.paintBox()->repaint();
    std::printf("Card pictures made: classic %.2f MiB, full screen %.2f MiB (%dx%d board, factor %.2f), back %.2f MiB; "
                "resident %.1f -> %.1f MiB\n",
                double(classicBytes) / 1048576, double(fullBytes) / 1048576, window.screen()->geometry().width(),
                window.screen()->geometry().height(), zelki::FrameScale::fitting(zelki::TForm1::paintSize,
                                                                                 fullScreenBoardSize(), 1, boardOrigin)
                                                          .factor(),
                double(window.cardPictures().bytesMade()) / 1048576, classic, full);
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform's screen made 1920 x 1080; a real display is
    // taken as it is.
    QTemporaryDir configDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = configDir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("{\"screens\": [{\"name\": \"Large\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                      "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                           .arg(screenSize.width())
                           .arg(screenSize.height())
                           .toUtf8());
        }
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    printMemory();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *arg : {"0", "1"}) {
        const auto game = reporter.seconds.find(std::string("BM_FullScreenRepaint/gameRunning:") + arg);
        const auto bare = reporter.seconds.find(std::string("BM_BareScaledRepaint/gameRunning:") + arg);
        if (game != reporter.seconds.end() && bare != reporter.seconds.end())
            std::printf("Full-screen repaint (game running %s) / bare window painting the same board: %.2f "
                        "(target <= 2)\n",
                        arg, game->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
