// How long the subject finder takes to place a photo's first frame: each
// photo of the tests' subject table, from its preview (at most 1024 a side,
// as the photo reader hands it over) to the frame.

#include "fastestreporter.h"
#include "subjectfinder.h"
#include "subjectphotos.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Repetitions = 5;
// A batch of ten photos may spend this long on its subjects, beside the
// hundred milliseconds each photo's reading takes.
constexpr double targetMsPerPhoto = 5;

double fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QList<subjectphotos::SubjectPhoto> photos = subjectphotos::table();
    std::vector<std::string> names;
    for (const subjectphotos::SubjectPhoto &photo : photos) {
        names.push_back("Subject/" + photo.name.toStdString());
        benchmark::RegisterBenchmark(names.back().c_str(),
                                     [photo](benchmark::State &state) {
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(
                                                 frameOnSubject(photo.preview, photo.photoSize));
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Repetitions)
            ->ComputeStatistics("min", fastest);
    }
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nFigures, one run (the fastest repetition of each):\n");
    double sum = 0;
    double slowest = 0;
    int timed = 0;
    for (int i = 0; i < photos.size(); ++i) {
        const auto found = reporter.seconds.find(names[size_t(i)]);
        if (found == reporter.seconds.end())
            continue;
        const double ms = found->second * 1000;
        std::printf("  %-40s %4d x %-4d preview %4d x %-4d %6.2f ms\n", qPrintable(photos[i].name),
                    photos[i].photoSize.width(), photos[i].photoSize.height(), photos[i].preview.width(),
                    photos[i].preview.height(), ms);
        sum += ms;
        slowest = std::max(slowest, ms);
        ++timed;
    }
    if (timed > 0) {
        std::printf("%-58s %8.2f ms  (target <= %.0f) %s\n", "subject finder, mean per photo", sum / timed,
                    targetMsPerPhoto, sum / timed <= targetMsPerPhoto ? "ok" : "MISSED");
        std::printf("%-58s %8.2f ms  (target <= %.0f) %s\n", "subject finder, slowest photo", slowest,
                    targetMsPerPhoto, slowest <= targetMsPerPhoto ? "ok" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
