// How long a picture takes to go into a slot, through the library alone and
// through a click on the editor's slot (which also shows the picture in its
// control); and what refusing a 6000 x 6000 picture costs in time and in
// peak memory, which shows whether its pixels were decoded.

#include "editorwindow.h"
#include "slotpicture.h"
#include "cardimport.h"
#include "zdkapi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QString g_folder;

QString picturePath(const char *format, int side)
{
    return QDir(g_folder).filePath(QStringLiteral("%1.%2").arg(side).arg(QLatin1String(format)));
}

// `texture` mixes in a pattern that compresses poorly, as a photograph does.
QImage gradient(QSize size, bool texture)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), texture ? (x ^ y) & 0xff : 128);
    }
    return image;
}

// The huge pictures are drawn in a child process, so that drawing them does
// not count in this process's peak memory.
bool writePictures()
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        bool ok = true;
        for (const char *format : {"png", "jpg"}) {
            // A PNG's "quality" is its compression, none at 90.
            const int quality = qstrcmp(format, "jpg") == 0 ? 90 : -1;
            ok = ok && gradient({cardWidth, cardHeight}, true).save(picturePath(format, cardWidth), format, quality);
            ok = ok && gradient({6000, 6000}, false).save(picturePath(format, 6000), format, quality);
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A field of /proc/self/status, in KiB.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Makes VmHWM start again from the current resident size, where the kernel
// allows it.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

const WarningSink ignoreWarning = [](const QString &) {};

void importIntoSlot(benchmark::State &state, const char *format)
{
    const QString path = picturePath(format, cardWidth);
    TCardImages images;
    for (auto _ : state) {
        if (!ImportCardImage(path, images, 4, ignoreWarning))
            state.SkipWithError("the picture was refused");
        benchmark::DoNotOptimize(images[4]);
    }
}

class AnswerDialogs final : public Dialogs {
public:
    void warning(QWidget *, const QString &, const QString &) override { ++refusals; }
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &) override { ++refusals; }
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return answer; }
    QString answer;
    int refusals = 0;
};

void clickIntoSlot(benchmark::State &state, const char *format)
{
    AnswerDialogs dialogs;
    dialogs.answer = picturePath(format, cardWidth);
    deckwright::TForm1 form(dialogs);
    deckwright::SlotPicture *view = form.slotViews()[4];
    // The signal a click emits, so the handler runs inside the guard as it
    // does for a user.
    for (auto _ : state)
        emit view->clicked();
    if (dialogs.refusals != 0)
        state.SkipWithError("the picture was refused");
}

void refuseHuge(benchmark::State &state, const char *format)
{
    const QString path = picturePath(format, 6000);
    TCardImages images;
    int refusals = 0;
    const WarningSink countRefusal = [&refusals](const QString &) { ++refusals; };
    const bool reset = resetPeak();
    const qint64 residentBefore = statusKiB("VmRSS");
    const qint64 peakBefore = statusKiB("VmHWM");
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportCardImage(path, images, 4, countRefusal));
    if (refusals != state.iterations())
        state.SkipWithError("the huge picture was not refused");
    const qint64 peakAfter = statusKiB("VmHWM");
    state.counters["file_KiB"] = double(QFile(path).size() / 1024);
    state.counters["peak_growth_KiB"] = double(peakAfter - (reset ? residentBefore : peakBefore));
    state.counters["decoded_would_be_KiB"] = 6000.0 * 6000 * 4 / 1024;
}

} // namespace

BENCHMARK_CAPTURE(refuseHuge, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refuseHuge, jpeg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(importIntoSlot, png, "png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(importIntoSlot, jpeg, "jpg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clickIntoSlot, png, "png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clickIntoSlot, jpeg, "jpg")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    g_folder = folder.path();
    if (!writePictures()) {
        fprintf(stderr, "could not write the pictures\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
