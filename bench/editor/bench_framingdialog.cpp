// What one step of a drag, a wheel notch or an arrow key costs in the framing
// dialog itself: the event, then the photo view and the card beside it
// painted as the screen would show them, from the dialog's cached preview.
// The budget is a frame of a 60 Hz screen, 16 ms; the figure printed is the
// step's share of it.

#include "dialogs.h"
#include "framingdialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double frameBudgetMs = 16;

QString g_photo;

class NoDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &) override {}
    bool question(QWidget *, const QString &) override { return false; }
    void error(QWidget *, const QString &) override {}
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
};

// A 12-megapixel phone photo: smooth shades with a texture that JPEG keeps.
bool writePhoto(const QString &path)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / photo.width(), y * 255 / photo.height(), (x ^ y) & 0xff);
    }
    return photo.save(path, "JPEG", 90);
}

enum class Step { Drag, Wheel, Arrow };

void dialogStep(benchmark::State &state, Step kind)
{
    NoDialogs dialogs;
    const std::optional<PhotoSource> photo = PhotoSource::open(g_photo);
    deckwright::FramingDialog dialog(*photo, QStringLiteral("Carte 1"), dialogs, nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    auto *view = dialog.findChild<deckwright::FramingView *>(QStringLiteral("view"));
    QWidget *card = dialog.findChild<QWidget *>(QStringLiteral("card"));
    const QPointF centre = view->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, view->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const bool back = step % 2 == 0;
        if (kind == Step::Drag) {
            const QPointF at = centre + QPointF(back ? 0 : 6, back ? 0 : 4);
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
        } else if (kind == Step::Wheel) {
            // In and out again, so that no step meets the zoom's limit.
            QWheelEvent wheel(centre, view->mapToGlobal(centre), {}, QPoint(0, back ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        } else {
            QKeyEvent key(QEvent::KeyPress, back ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &key);
        }
        benchmark::DoNotOptimize(view->grab());
        benchmark::DoNotOptimize(card->grab());
    }
    // Steps per 16 ms frame, inverted: the share of a frame that one step
    // takes (printed with the unit "s" that Google Benchmark gives a rate's
    // inverse; 1 would fill the whole frame).
    state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) * frameBudgetMs / 1000,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DialogDragStep(benchmark::State &state) { dialogStep(state, Step::Drag); }
void DialogWheelStep(benchmark::State &state) { dialogStep(state, Step::Wheel); }
void DialogArrowStep(benchmark::State &state) { dialogStep(state, Step::Arrow); }

} // namespace

BENCHMARK(DialogDragStep)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DialogWheelStep)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DialogArrowStep)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_photo = QDir(folder.path()).filePath(QStringLiteral("photo.jpg"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!writePhoto(g_photo)) {
        fprintf(stderr, "could not write the photo\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
