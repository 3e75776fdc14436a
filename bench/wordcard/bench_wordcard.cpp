// How long a word card takes to lay out and draw: the editor draws one at
// each key typed in the card's text, and printing draws eighteen at
// 600 x 960.
#include "fastestreporter.h"
#include "wordcard.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString shortWord = QStringLiteral("chat");
const QString fortyCharacters = QStringLiteral("le chat de la voisine dort sur le canapé");
// No size fits it whole: every size is tried twice, with and without cuts.
const QString longWord = QStringLiteral("anticonstitutionnellement");

void layOut(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutWordCard(text));
}

void render(benchmark::State &state, const QString &text, QSize size)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(renderWordCard(text, WordCardStyle::EncreSurBlanc, size));
}

void LayoutShortWord(benchmark::State &state) { layOut(state, shortWord); }
void LayoutFortyCharacters(benchmark::State &state) { layOut(state, fortyCharacters); }
void LayoutLongWord(benchmark::State &state) { layOut(state, longWord); }
void RenderShortWord(benchmark::State &state) { render(state, shortWord, QSize(cardWidth, cardHeight)); }
void RenderFortyCharacters(benchmark::State &state)
{
    render(state, fortyCharacters, QSize(cardWidth, cardHeight));
}
void RenderFortyCharactersForPrint(benchmark::State &state)
{
    render(state, fortyCharacters, QSize(600, 960));
}

constexpr int Repetitions = 5;

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

#define WORDCARD_BENCHMARK(function)                                                      \
    BENCHMARK(function)                                                                   \
        ->UseRealTime()                                                                   \
        ->Unit(benchmark::kMicrosecond)                                                   \
        ->Repetitions(Repetitions)                                                        \
        ->ComputeStatistics("min", fastest)

WORDCARD_BENCHMARK(LayoutShortWord);
WORDCARD_BENCHMARK(LayoutFortyCharacters);
WORDCARD_BENCHMARK(LayoutLongWord);
WORDCARD_BENCHMARK(RenderShortWord);
WORDCARD_BENCHMARK(RenderFortyCharacters);
WORDCARD_BENCHMARK(RenderFortyCharactersForPrint);

class FigureReporter : public FastestReporter {
public:
    void printTime(const char *what, const std::string &name, double targetMs) const
    {
        const auto found = seconds.find(name);
        if (found == seconds.end())
            return;
        const double ms = found->second * 1000;
        std::printf("%-52s %8.2f ms  (target <= %.0f) %s\n", what, ms, targetMs,
                    ms <= targetMs ? "ok" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The fonts are opened at the first card; the figures are the cards after.
    benchmark::DoNotOptimize(layoutWordCard(shortWord));
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A key typed in the editor redraws the card within a frame.
    std::printf("\nFigures, one card:\n");
    reporter.printTime("\"chat\" at 100 x 160", "RenderShortWord", 16);
    reporter.printTime("40 characters at 100 x 160", "RenderFortyCharacters", 16);
    reporter.printTime("a word cut in two, laid out", "LayoutLongWord", 16);
    reporter.printTime("40 characters at 600 x 960, for print", "RenderFortyCharactersForPrint", 50);
    benchmark::Shutdown();
    return 0;
}
