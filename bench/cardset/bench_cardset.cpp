// Compares the card-set library with the plainest way of doing the same I/O
// on the same data, and prints the ratios the library is held to.

#include "cardsetbytes.h"
#include "craftedpictures.h"
#include "drawncards.h"
#include "errors.h"
#include "fastestreporter.h"
#include "imagereading.h"
#include "zdkapi.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int SetFileCount = 1000;

struct Fixture {
    QTemporaryDir dir;
    QString setPath;
    QString savePath;
    QString plainPath;
    QByteArray setBytes;
    QList<QByteArray> pngStreams;
    QStringList manyPaths;
    TCardImages loaded;

    Fixture()
    {
        TCardImages images;
        for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
            images[s].assignPixels(drawnCard(s));
        setPath = dir.filePath(QStringLiteral("set.zdk"));
        savePath = dir.filePath(QStringLiteral("saved.zdk"));
        plainPath = dir.filePath(QStringLiteral("plain.zdk"));
        SaveCardsSet(setPath, images, QStringLiteral("Banc d'essai"));
        QFile file(setPath);
        file.open(QIODevice::ReadOnly);
        setBytes = file.readAll();
        for (const TPNGObject &picture : images)
            pngStreams << picture.encoded();

        QDir(dir.path()).mkdir(QStringLiteral("many"));
        for (int i = 0; i < SetFileCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("many/set%1.zdk").arg(i));
            QFile copy(path);
            copy.open(QIODevice::WriteOnly);
            copy.write(setBytes);
            manyPaths << path;
        }
        QString name;
        LoadCardsSet(setPath, loaded, name);
    }
};

// Page faults per iteration: memory the allocator gave back to the system
// and must fault in again shows here, not in the instruction count.
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State &state) : m_state(state), m_start(minorFaults()) {}
    ~FaultCounter()
    {
        m_state.counters["faults"] = benchmark::Counter(double(minorFaults() - m_start),
                                                        benchmark::Counter::kAvgIterations);
    }

private:
    static long minorFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    }
    benchmark::State &m_state;
    long m_start;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void LoadSet(benchmark::State &state)
{
    TCardImages images;
    QString name;
    const FaultCounter faults(state);
    for (auto _ : state) {
        if (!LoadCardsSet(fixture().setPath, images, name))
            state.SkipWithError("load failed");
    }
}

// The set the game loads at every start, as the build draws and ships it.
struct ShippedSet {
    QString path = QStringLiteral(SHIPPED_DEFAULT_SET);
    QList<QByteArray> streams;

    ShippedSet()
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        const char *entries = bytes.constData() + bytes.size() - CARDS_SET_TRAILER_SIZE + 40;
        for (int e = 0; e < CARD_IMAGE_COUNT; ++e) {
            const TCardsSetEntry entry = decodeCardsSetEntry(entries + e * CARDS_SET_ENTRY_SIZE);
            streams << bytes.mid(entry.Offset, entry.Size);
        }
    }
};

ShippedSet &shipped()
{
    static ShippedSet s;
    return s;
}

void LoadShippedSet(benchmark::State &state)
{
    TCardImages images;
    QString name;
    for (auto _ : state) {
        if (!LoadCardsSet(shipped().path, images, name))
            state.SkipWithError("the shipped set did not load");
    }
}

void DecodeShippedStreams(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &png : shipped().streams) {
            QImage image;
            image.loadFromData(png, "png");
            benchmark::DoNotOptimize(image);
        }
    }
}

// Sets of hostile pictures, written once: ten whose compressed data goes on
// with a gigabyte of zeros after the rows (ten megabytes, refused), ten
// with as much of it as a picture may carry (accepted), and ten of the
// costliest pictures the readers accept, 2048 x 2048 at 16 bits, interlaced,
// every row Paeth-filtered.
struct HostileSets {
    QTemporaryDir dir;
    QString stalling = dir.filePath(QStringLiteral("stalling.zdk"));
    QString stallingAccepted = dir.filePath(QStringLiteral("stalling-accepted.zdk"));
    QString costliest = dir.filePath(QStringLiteral("costliest.zdk"));
    QList<QByteArray> stallingStreams;
    QList<QByteArray> costliestStreams;

    HostileSets()
    {
        QList<QByteArray> accepted;
        for (int s = 0; s < CARD_IMAGE_COUNT; ++s) {
            stallingStreams << crafted::pngStallingAfterRows(cardWidth, cardHeight, maxCardsSetEntrySize,
                                                             char(20 * s));
            accepted << crafted::pngStallingAfterRows(cardWidth, cardHeight, maxPngDataPastRows,
                                                      char(20 * s));
            costliestStreams << crafted::costliestPng(maxPictureSide, quint8(s));
        }
        write(stalling, crafted::assembleSet(stallingStreams, "Lent"));
        write(stallingAccepted, crafted::assembleSet(accepted, "Lent mais permis"));
        write(costliest, crafted::assembleSet(costliestStreams, "Grand"));
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

HostileSets &hostile()
{
    static HostileSets h;
    return h;
}

// A refused set counts as loaded: the time to the answer is what is measured.
void loadOrRefuse(benchmark::State &state, const QString &path)
{
    TCardImages images;
    QString name;
    for (auto _ : state) {
        try {
            LoadCardsSet(path, images, name);
        } catch (const EDecodeError &) {
        }
    }
}

void LoadStallingSet(benchmark::State &state) { loadOrRefuse(state, hostile().stalling); }
void LoadStallingSetAccepted(benchmark::State &state) { loadOrRefuse(state, hostile().stallingAccepted); }
void LoadCostliestSet(benchmark::State &state) { loadOrRefuse(state, hostile().costliest); }

void DecodeCostliestStreams(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &png : hostile().costliestStreams) {
            QImage image;
            image.loadFromData(png, "png");
            benchmark::DoNotOptimize(image);
        }
    }
}

// What one stalling picture cost when the decoder looked for the end of its
// compressed data: Qt's reader still does.
void DecodeOneStallingStream(benchmark::State &state)
{
    for (auto _ : state) {
        QImage image;
        image.loadFromData(hostile().stallingStreams.first(), "png");
        benchmark::DoNotOptimize(image);
    }
}

void DecodeStreams(benchmark::State &state)
{
    const FaultCounter faults(state);
    for (auto _ : state) {
        for (const QByteArray &png : fixture().pngStreams) {
            QImage image;
            image.loadFromData(png, "png");
            benchmark::DoNotOptimize(image);
        }
    }
}

// The same decoding done as a loader that may not touch the caller's
// pictures until all ten succeeded must do it: a fresh set is decoded while
// the old one is still held, then swapped in. It prices that rule apart from
// the file reading.
void DecodeStreamsAllOrNothing(benchmark::State &state)
{
    std::array<QImage, CARD_IMAGE_COUNT> held;
    const FaultCounter faults(state);
    for (auto _ : state) {
        std::array<QImage, CARD_IMAGE_COUNT> fresh;
        for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
            fresh[s].loadFromData(fixture().pngStreams[s], "png");
        held.swap(fresh);
    }
}

void ReadNames(benchmark::State &state)
{
    QString name;
    for (auto _ : state) {
        for (const QString &path : fixture().manyPaths) {
            if (!ReadCardsSetName(path, name))
                state.SkipWithError("read failed");
        }
    }
}

void ReadTrailers(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : fixture().manyPaths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            file.seek(file.size() - CARDS_SET_TRAILER_SIZE);
            QByteArray trailer = file.read(CARDS_SET_TRAILER_SIZE);
            benchmark::DoNotOptimize(trailer);
        }
    }
}

void SaveSet(benchmark::State &state)
{
    for (auto _ : state)
        SaveCardsSet(fixture().savePath, fixture().loaded, QStringLiteral("Banc d'essai"));
}

void WriteBytes(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(fixture().plainPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(fixture().setBytes);
    }
}

// A plain write that also waits for the data to reach the disk, as the
// atomic save must before it renames; it tells the price of that wait apart.
void WriteBytesSynced(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(fixture().plainPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(fixture().setBytes);
        file.flush();
        ::fdatasync(file.handle());
    }
}

// Each pair runs back to back and is repeated; the ratios use the fastest
// repetition of each, the one least disturbed by whatever else the machine
// is doing.
constexpr int Repetitions = 7;

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

#define CARDSET_BENCHMARK(function)                                                       \
    BENCHMARK(function)                                                                   \
        ->UseRealTime()                                                                   \
        ->Unit(benchmark::kMicrosecond)                                                   \
        ->Repetitions(Repetitions)                                                        \
        ->ComputeStatistics("min", fastest)

CARDSET_BENCHMARK(LoadShippedSet);
CARDSET_BENCHMARK(DecodeShippedStreams);
CARDSET_BENCHMARK(LoadStallingSet);
CARDSET_BENCHMARK(LoadStallingSetAccepted);
CARDSET_BENCHMARK(LoadCostliestSet);
CARDSET_BENCHMARK(DecodeCostliestStreams);
BENCHMARK(DecodeOneStallingStream)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
CARDSET_BENCHMARK(LoadSet);
CARDSET_BENCHMARK(DecodeStreams);
CARDSET_BENCHMARK(DecodeStreamsAllOrNothing);
CARDSET_BENCHMARK(ReadNames);
CARDSET_BENCHMARK(ReadTrailers);
CARDSET_BENCHMARK(SaveSet);
CARDSET_BENCHMARK(WriteBytes);
CARDSET_BENCHMARK(WriteBytesSynced);

class RatioReporter : public FastestReporter {
public:
    void printRatio(const char *what, const std::string &ours, const std::string &plain,
                    double target) const
    {
        const auto a = seconds.find(ours);
        const auto b = seconds.find(plain);
        if (a == seconds.end() || b == seconds.end())
            return;
        const double ratio = a->second / b->second;
        if (target > 0) {
            std::printf("%-64s %8.3f  (target <= %.2f) %s\n", what, ratio, target,
                        ratio <= target ? "ok" : "MISSED");
        } else {
            std::printf("%-64s %8.3f\n", what, ratio);
        }
    }

    void printTime(const char *what, const std::string &ours, double targetSeconds) const
    {
        const auto a = seconds.find(ours);
        if (a == seconds.end())
            return;
        std::printf("%-64s %8.1f ms (target <= %.0f ms) %s\n", what, a->second * 1000,
                    targetSeconds * 1000, a->second <= targetSeconds ? "ok" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    hostile();
    if (shipped().streams.size() != CARD_IMAGE_COUNT) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(shipped().path));
        return 1;
    }
    std::printf("set file: %lld bytes\n", static_cast<long long>(fixture().setBytes.size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios, same data, one run:\n");
    reporter.printRatio("LoadCardsSet(shipped Default.zdk) / decoding its streams", "LoadShippedSet",
                        "DecodeShippedStreams", 1.15);
    reporter.printRatio("LoadCardsSet(ten stalling pictures, refused) / decoding shipped",
                        "LoadStallingSet", "DecodeShippedStreams", 1.15);
    reporter.printRatio("LoadCardsSet(ten stalling pictures, accepted) / decoding shipped",
                        "LoadStallingSetAccepted", "DecodeShippedStreams", 1.15);
    reporter.printRatio("LoadCardsSet(ten 2048 x 2048 pictures) / Qt decoding them",
                        "LoadCostliestSet", "DecodeCostliestStreams", 1.15);
    reporter.printRatio("Qt decoding one stalling picture / decoding shipped",
                        "DecodeOneStallingStream", "DecodeShippedStreams", 0);
    reporter.printRatio("LoadCardsSet / decoding the ten PNG streams", "LoadSet", "DecodeStreams", 1.15);
    reporter.printRatio("ReadCardsSetName x1000 / reading 1000 trailers", "ReadNames", "ReadTrailers", 1.3);
    reporter.printRatio("SaveCardsSet / one plain write of the same bytes", "SaveSet", "WriteBytes", 2.0);
    std::printf("\nAbsolute, on this machine:\n");
    reporter.printTime("LoadCardsSet(ten stalling pictures, 10 MB)", "LoadStallingSet", 1.0);
    reporter.printTime("LoadCardsSet(ten 2048 x 2048 pictures)", "LoadCostliestSet", 1.0);
    std::printf("\nWhere the time goes:\n");
    reporter.printRatio("LoadCardsSet / decoding all ten before handing them over", "LoadSet",
                        "DecodeStreamsAllOrNothing", 1.15);
    reporter.printRatio("SaveCardsSet / one plain write waiting for the disk", "SaveSet",
                        "WriteBytesSynced", 2.0);
    benchmark::Shutdown();
    return 0;
}
