// What a set's extension costs to load: an extended set (nine second faces,
// nineteen words) against the classic set inside it loaded alone plus the
// nine second faces decoded by the same picture class. The difference is
// the extension's own work: finding it, its checksums, its words.

#include "drawncards.h"
#include "fastestreporter.h"
#include "zdkapi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

struct Sets {
    QTemporaryDir dir;
    QString extendedPath = dir.filePath(QStringLiteral("extended.zdk"));
    QString classicPath = dir.filePath(QStringLiteral("classic.zdk"));
    std::vector<QByteArray> secondFaceStreams;

    Sets()
    {
        TCardImages images;
        for (int s = 0; s < CARD_IMAGE_COUNT; ++s)
            images[s].assignPixels(drawnCard(s));
        TCardSetExtras extras;
        for (int v = 0; v < CARD_IMAGE_COUNT; ++v) {
            extras.Words[v] = QStringLiteral("Carte n° %1, côté pile").arg(v);
            if (v == 0)
                continue;
            extras.SecondFaces[v].assignPixels(drawnCard(10 + v));
            extras.SecondWords[v] = QString::fromUtf8("第%1張 · revers").arg(v);
            secondFaceStreams.push_back(extras.SecondFaces[v].encoded());
        }
        SaveCardsSet(extendedPath, images, QStringLiteral("Banc d'essai"), extras);
        SaveCardsSet(classicPath, images, QStringLiteral("Banc d'essai"));
    }
};

Sets &sets()
{
    static Sets s;
    return s;
}

void LoadExtendedSet(benchmark::State &state)
{
    TCardImages images;
    QString name;
    TCardSetExtras extras;
    QStringList dropped;
    for (auto _ : state) {
        if (!LoadCardsSet(sets().extendedPath, images, name, extras, dropped) || !dropped.isEmpty()
            || !extras.hasSecondFace(9))
            state.SkipWithError("the extended set did not load whole");
    }
}

void LoadClassicSetAndDecodeFaces(benchmark::State &state)
{
    TCardImages images;
    QString name;
    std::array<TPNGObject, CARD_IMAGE_COUNT> faces;
    for (auto _ : state) {
        if (!LoadCardsSet(sets().classicPath, images, name))
            state.SkipWithError("the classic set did not load");
        for (size_t v = 0; v < sets().secondFaceStreams.size(); ++v)
            faces[v + 1].loadFromBytes(sets().secondFaceStreams[v], QStringLiteral("banc"));
    }
}

// What a reader of the classic set pays for an extension it does not read.
void LoadExtendedSetClassically(benchmark::State &state)
{
    TCardImages images;
    QString name;
    for (auto _ : state) {
        if (!LoadCardsSet(sets().extendedPath, images, name))
            state.SkipWithError("the extended set did not load");
    }
}

void LoadClassicSet(benchmark::State &state)
{
    TCardImages images;
    QString name;
    for (auto _ : state) {
        if (!LoadCardsSet(sets().classicPath, images, name))
            state.SkipWithError("the classic set did not load");
    }
}

// The pairs run back to back and are repeated; the ratios use the fastest
// repetition of each, the one least disturbed by the rest of the machine.
double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

#define EXTENSION_BENCHMARK(function)                                                     \
    BENCHMARK(function)                                                                   \
        ->UseRealTime()                                                                   \
        ->Unit(benchmark::kMicrosecond)                                                   \
        ->Repetitions(9)                                                                  \
        ->ComputeStatistics("min", fastest)

EXTENSION_BENCHMARK(LoadExtendedSet);
EXTENSION_BENCHMARK(LoadClassicSetAndDecodeFaces);
EXTENSION_BENCHMARK(LoadExtendedSetClassically);
EXTENSION_BENCHMARK(LoadClassicSet);

void printRatio(const FastestReporter &reporter, const char *what, const char *ours, const char *plain,
                double target)
{
    const auto a = reporter.seconds.find(ours);
    const auto b = reporter.seconds.find(plain);
    if (a == reporter.seconds.end() || b == reporter.seconds.end())
        return;
    const double ratio = a->second / b->second;
    std::printf("%-72s %8.3f  (target <= %.2f) %s\n", what, ratio, target, ratio <= target ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sets();
    std::printf("extended set: %lld bytes, its classic set: %lld bytes\n",
                static_cast<long long>(QFileInfo(sets().extendedPath).size()),
                static_cast<long long>(QFileInfo(sets().classicPath).size()));
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios, same data, one run:\n");
    printRatio(reporter, "LoadCardsSet(extended set) / classic set + decoding the nine second faces",
               "LoadExtendedSet", "LoadClassicSetAndDecodeFaces", 1.10);
    printRatio(reporter, "LoadCardsSet without extras: extended set / its classic set", "LoadExtendedSetClassically",
               "LoadClassicSet", 1.05);
    benchmark::Shutdown();
    return 0;
}
