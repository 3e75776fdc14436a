// How long framing a photo takes: a phone's 4000 x 3000 JPEG and an
// 8000 x 6000 one to a card with its sharper version (600 x 960, stored as
// JPEG), against decoding the same file whole at the reduced scales of its
// preview and of its sharper version alone; one redraw of the framing view during a drag or a zoom step; ten
// 12-megapixel photos to ten cards, as a batch does.

#include "fastestreporter.h"
#include "framepainting.h"
#include "photofiles.h"
#include "photosource.h"
#include "pngimage.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString phone;   // 4000 x 3000
    QString large;   // 8000 x 6000
    QList<QString> batch; // ten of 4000 x 3000
    QByteArray phoneBytes;
    QByteArray largeBytes;
};

Fixture &fixture()
{
    static Fixture f = [] {
        Fixture made;
        made.phone = made.dir.filePath("phone.jpg");
        made.large = made.dir.filePath("large.jpg");
        benchphotos::writeJpeg(made.phone, QSize(4000, 3000), 1);
        benchphotos::writeJpeg(made.large, QSize(8000, 6000), 2);
        for (int i = 0; i < 10; ++i) {
            made.batch.append(made.dir.filePath(QStringLiteral("batch%1.jpg").arg(i)));
            // Five distinct photos, each twice: what differs between photos
            // of one size is only their content.
            if (i < 5)
                benchphotos::writeJpeg(made.batch.last(), QSize(4000, 3000), quint32(10 + i));
            else
                QFile::copy(made.batch[i - 5], made.batch.last());
        }
        QFile phone(made.phone), large(made.large);
        phone.open(QIODevice::ReadOnly);
        large.open(QIODevice::ReadOnly);
        made.phoneBytes = phone.readAll();
        made.largeBytes = large.readAll();
        return made;
    }();
    return f;
}

// The reduced reads alone, at the scales the framing reads the photo: the
// largest eighth of the size within 1024 a side for the preview (1/4 and
// 1/8 here), then the eighth that gives a fill frame 1.5 photo pixels per
// pixel of its sharper version (1/2 and 1/4), whole where the framing reads
// only the frame's part.
void decodeReduced(benchmark::State &state, const QByteArray &bytes, QSize preview, QSize sharp)
{
    for (auto _ : state) {
        for (const QSize scaled : {preview, sharp}) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setScaledSize(scaled);
            benchmark::DoNotOptimize(reader.read());
        }
    }
}

void photoToCard(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const std::optional<PhotoSource> photo = PhotoSource::open(path);
        benchmark::DoNotOptimize(photo->makeCard(FrameGeometry(photo->size()), photo->edgeColour()));
    }
}

void DecodePhoneReduced(benchmark::State &state)
{
    decodeReduced(state, fixture().phoneBytes, QSize(1000, 750), QSize(2000, 1500));
}
void PhoneToCard(benchmark::State &state) { photoToCard(state, fixture().phone); }
void DecodeLargeReduced(benchmark::State &state)
{
    decodeReduced(state, fixture().largeBytes, QSize(1000, 750), QSize(2000, 1500));
}
void LargeToCard(benchmark::State &state) { photoToCard(state, fixture().large); }

// One step of a drag or a zoom, then the view painted as the dialog paints
// it: the photo around the frame from the cached preview, the card over it.
void redraw(benchmark::State &state, bool zooming)
{
    const std::optional<PhotoSource> photo = PhotoSource::open(fixture().phone);
    FrameGeometry g(photo->size());
    g.setZoom(g.zoom() * 1.5);
    const QImage preview = photo->rotatedPreview(g.rotation());
    QImage view(900, 640, QImage::Format_ARGB32_Premultiplied);
    const QRectF cardRect(300, 80, 300, 480);
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (zooming)
            g.zoomBy(step % 2 ? 1.1 : 1 / 1.1);
        else
            g.panBy(QPointF(step % 2 ? 4 : -4, step % 3 ? 3 : -3));
        QPainter painter(&view);
        painter.fillRect(view.rect(), Qt::darkGray);
        paintFrame(painter, cardRect, g, preview, photo->edgeColour(), true);
        painter.fillRect(QRectF(0, 0, 900, 80), QColor(0, 0, 0, 120));
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}

void RedrawDragStep(benchmark::State &state) { redraw(state, false); }
void RedrawZoomStep(benchmark::State &state) { redraw(state, true); }

void TenPhotosToTenCards(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : fixture().batch) {
            const std::optional<PhotoSource> photo = PhotoSource::open(path);
            benchmark::DoNotOptimize(photo->makeCard(FrameGeometry(photo->size()), Qt::white));
        }
    }
}

// Each benchmark is repeated; the figures use the fastest repetition, the
// one least disturbed by whatever else the machine is doing.
constexpr int Repetitions = 5;

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

#define FRAMING_BENCHMARK(function)                                                       \
    BENCHMARK(function)                                                                   \
        ->UseRealTime()                                                                   \
        ->Unit(benchmark::kMillisecond)                                                   \
        ->Repetitions(Repetitions)                                                        \
        ->ComputeStatistics("min", fastest)

FRAMING_BENCHMARK(DecodePhoneReduced);
FRAMING_BENCHMARK(PhoneToCard);
FRAMING_BENCHMARK(DecodeLargeReduced);
FRAMING_BENCHMARK(LargeToCard);
FRAMING_BENCHMARK(RedrawDragStep);
FRAMING_BENCHMARK(RedrawZoomStep);
BENCHMARK(TenPhotosToTenCards)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(3)->ComputeStatistics("min", fastest);

class FigureReporter : public FastestReporter {
public:
    void printTime(const char *what, const std::string &name, double targetMs) const
    {
        const auto found = seconds.find(name);
        if (found == seconds.end())
            return;
        const double ms = found->second * 1000;
        std::printf("%-58s %8.1f ms  (target <= %.0f) %s\n", what, ms, targetMs,
                    ms <= targetMs ? "ok" : "MISSED");
    }

    void printRatio(const char *what, const std::string &ours, const std::string &plain, double target) const
    {
        const auto a = seconds.find(ours);
        const auto b = seconds.find(plain);
        if (a == seconds.end() || b == seconds.end())
            return;
        const double ratio = a->second / b->second;
        std::printf("%-58s %8.3f     (target <= %.2f) %s\n", what, ratio, target,
                    ratio <= target ? "ok" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("photos: 4000 x 3000 JPEG of %lld bytes, 8000 x 6000 of %lld bytes\n",
                static_cast<long long>(fixture().phoneBytes.size()),
                static_cast<long long>(fixture().largeBytes.size()));
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFigures, one run:\n");
    reporter.printTime("4000 x 3000 JPEG to a card and its sharper version", "PhoneToCard", 150);
    reporter.printRatio("  / decoding it at the two reduced scales alone", "PhoneToCard", "DecodePhoneReduced", 1.3);
    reporter.printTime("8000 x 6000 JPEG to a card and its sharper version", "LargeToCard", 400);
    reporter.printRatio("  / decoding it at the two reduced scales alone", "LargeToCard", "DecodeLargeReduced", 1.3);
    reporter.printTime("one drag step redrawn from the preview", "RedrawDragStep", 16);
    reporter.printTime("one zoom step redrawn from the preview", "RedrawZoomStep", 16);
    reporter.printTime("ten 12-megapixel photos to ten cards", "TenPhotosToTenCards", 2000);
    // What those ten add to a set: each card's PNG and its sharper JPEG.
    qint64 setBytes = 0;
    for (const QString &path : fixture().batch) {
        const MadeCard made = PhotoSource::open(path)->makeCard(FrameGeometry(QSize(4000, 3000)), Qt::white);
        TPNGObject card;
        card.assignPixels(made.picture);
        setBytes += card.encoded().size() + made.sharp.Data.size();
    }
    const double megabytes = double(setBytes) / (1024 * 1024);
    std::printf("%-58s %8.2f MB  (target < 2) %s\n", "ten photos' cards and sharper versions, as stored",
                megabytes, megabytes < 2 ? "ok" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
