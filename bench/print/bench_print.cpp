// How long the PDF of a set's eighteen cards and their backs takes, on A4
// at 5 × 8 cm, and what it weighs: ten photo cards that have sharper
// 600 × 960 versions, ten cards that have only their 100 × 160 pictures
// (enlarged once each to 591 × 945), and the sharp set again with every
// card drawing its own copy of its picture, as a PDF would be if pictures
// were embedded once per card. Pictures of white noise, which no photo is,
// show how far the weight can go.

#include "cardprinting.h"
#include "fastestreporter.h"
#include "photofiles.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

// Passes slot + 1 with each call, so every slot gets a number of its own, from 1 to
// CARD_IMAGE_COUNT.
PrintDeck photoDeck(QSize pictureSize)
{
    TCardImages images;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot)
        images[slot].assignPixels(benchphotos::grainy(pictureSize, quint32(slot + 1)));
    return deckOf(images, QStringLiteral("Photos de vacances"));
}

PrintDeck noiseDeck()
{
    // The fixed seed gives the same noise at every run, so the weights of two runs can be
    // compared.
    std::mt19937 random(2024);
    TCardImages images;
    for (int slot = 0; slot < CARD_IMAGE_COUNT; ++slot) {
        QImage noise(600, 960, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            // An RGB32 pixel is one 32-bit value whose top byte must be 0xff. The OR sets that
            // byte and leaves 24 random bits of colour.
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRgb(random()) | 0xff000000u;
        }
        images[slot].assignPixels(noise);
    }
    return deckOf(images, QStringLiteral("Bruit"));
}

// Each card with a picture of its own, the same pixels in a new image.
PrintDeck copiedPerCard(const PrintDeck &deck)
{
    // Everything but the pictures and the card indexes is kept from the original. The back goes in
    // once, at index 0, and stays shared by all the backs.
    PrintDeck copied = deck;
    copied.pictures = {deck.pictures[deck.back]};
    copied.back = 0;
    copied.cards.clear();
    for (int card : deck.cards) {
        // The index is read before the picture is appended, so it names the place the picture is
        // about to take: the first card gets 1, the second 2, and eighteen cards end with 19
        // pictures.
        copied.cards.append(int(copied.pictures.size()));
        PrintPicture picture = deck.pictures[card];
        // Assigning a QImage only shares its pixels; copy() makes a separate image.
        picture.image = picture.image.copy();
        copied.pictures.append(picture);
    }
    return copied;
}

struct Case {
    const char *caption;
    PrintDeck deck;
};

// Each key must match the benchmark function's name and the string that function hands to
// printPdf, since the times, the weights and the decks are all looked up by it. An unknown key
// makes at() throw.
std::map<std::string, Case> &cases()
{
    static std::map<std::string, Case> all = [] {
        std::map<std::string, Case> made;
        // One deck serves both sharp cases, so they differ only in how often a picture is held.
        const PrintDeck sharp = photoDeck(QSize(600, 960));
        made["SharpPhotoCards"] = {"ten photo cards, sharper 600 x 960", sharp};
        made["SoftPhotoCards"] = {"ten photo cards, 100 x 160 only", photoDeck(QSize(cardWidth, cardHeight))};
        made["SharpCopiedPerCard"] = {"ten photo cards, a copy per card", copiedPerCard(sharp)};
        made["WhiteNoiseCards"] = {"ten cards of white noise, 600 x 960", noiseDeck()};
        return made;
    }();
    return all;
}

struct Weight {
    qsizetype bytes = 0;
    int images = 0;
};
std::map<std::string, Weight> weights;

void printPdf(benchmark::State &state, const std::string &name)
{
    const PrintDeck &deck = cases().at(name).deck;
    // Declared outside the loop so that the last document can be weighed after timing ends.
    QByteArray pdf;
    for (auto _ : state) {
        pdf = cardsPdf(deck, PrintOptions(), QPageSize(QPageSize::A4));
        benchmark::DoNotOptimize(pdf.constData());
    }
    // Counts that exact text, spacing included, in the finished bytes. Each repetition overwrites
    // the entry before it.
    weights[name] = {pdf.size(), int(pdf.count("/Subtype /Image"))};
}

void SharpPhotoCards(benchmark::State &state) { printPdf(state, "SharpPhotoCards"); }
void SoftPhotoCards(benchmark::State &state) { printPdf(state, "SoftPhotoCards"); }
void SharpCopiedPerCard(benchmark::State &state) { printPdf(state, "SharpCopiedPerCard"); }
void WhiteNoiseCards(benchmark::State &state) { printPdf(state, "WhiteNoiseCards"); }

constexpr int Repetitions = 3;

// Needs at least one value: the minimum of an empty vector would dereference its end.
double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

// One PDF per repetition, three repetitions, timed by the wall clock. FastestReporter lets "min"
// through by that name.
#define PRINT_BENCHMARK(function)                                                         \
    BENCHMARK(function)                                                                   \
        ->UseRealTime()                                                                   \
        ->Unit(benchmark::kMillisecond)                                                   \
        ->Iterations(1)                                                                   \
        ->Repetitions(Repetitions)                                                        \
        ->ComputeStatistics("min", fastest)

PRINT_BENCHMARK(SharpPhotoCards);
PRINT_BENCHMARK(SoftPhotoCards);
PRINT_BENCHMARK(SharpCopiedPerCard);
PRINT_BENCHMARK(WhiteNoiseCards);

constexpr double targetSeconds = 2;
constexpr double targetMegabytes = 10;

void printRow(const FastestReporter &reporter, const std::string &name, bool judged)
{
    const auto time = reporter.seconds.find(name);
    const auto weight = weights.find(name);
    // A benchmark left out by a command-line filter has no time or weight, and its row is skipped.
    if (time == reporter.seconds.end() || weight == weights.end())
        return;
    const double megabytes = double(weight->second.bytes) / (1024 * 1024);
    std::printf("%-38s %9.0f %10.2f %7d", cases().at(name).caption, time->second * 1000, megabytes,
                weight->second.images);
    // Both limits are inclusive and compared unrounded: 10485760 bytes pass, while one byte more
    // still prints as 10.00 but is MISSED.
    if (judged)
        std::printf("   %s", time->second <= targetSeconds && megabytes <= targetMegabytes ? "ok" : "MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Qt takes its own arguments out of argv here, before the benchmark library reads the rest.
    QGuiApplication app(argc, argv);
    cases();
    benchmark::Initialize(&argc, argv);
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThe PDF of 18 cards and 18 backs, A4, 5 x 8 cm (target: under %.0f s and %.0f MB):\n",
                targetSeconds, targetMegabytes);
    std::printf("%-38s %9s %10s %7s\n", "", "time (ms)", "size (MB)", "images");
    printRow(reporter, "SharpPhotoCards", true);
    printRow(reporter, "SoftPhotoCards", true);
    printRow(reporter, "SharpCopiedPerCard", false);
    printRow(reporter, "WhiteNoiseCards", false);
    // find() adds no empty entry, so the ratio is printed only when both cases ran.
    const auto once = weights.find("SharpPhotoCards");
    const auto copied = weights.find("SharpCopiedPerCard");
    if (once != weights.end() && copied != weights.end())
        std::printf("a copy per card weighs %.2f times the PDF that holds each picture once\n",
                    double(copied->second.bytes) / double(once->second.bytes));
    benchmark::Shutdown();
    return 0;
}
