/*
 * Times a folder scan by TPathScanner against a bare readdir loop over the same files, and
 * separately times the dealing of a board. Both scans take their folder from one function, which
 * fills it on first use, so they read the same entries. The reporter collects the times of each
 * repetition as it prints them, and main asks it for the ratio once the runs are over.
 */
#include "board.h"
#include "pathscan.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 10000;

// 10,000 small files, one in ten a set file, made once per run.
QString sampleFolder()
{
    static QTemporaryDir dir;
    // A static's initialiser runs once, so later calls get the same folder, and a failure is
    // remembered, not tried again.
    static const bool made = [] {
        for (int i = 0; i < entryCount; ++i) {
            const QString name = i % 10 == 0 ? QStringLiteral("set%1.zdk").arg(i)
                                             : QStringLiteral("picture%1.png").arg(i);
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            // Sizes run from 0 to 96 bytes: set100.zdk gets 100 % 97 = 3.
            file.write(QByteArray(i % 97, 'x'));
        }
        return true;
    }();
    if (!made)
        std::fprintf(stderr, "could not fill %s\n", qPrintable(dir.path()));
    return dir.path();
}

// The least any scan of one folder must do: read every entry, keep the set
// files' names and add up their sizes.
void bareReaddir(const QByteArray &folder, std::vector<std::string> &names, int64_t &total)
{
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // The last dot decides, so "a.zdk.png" is passed over and "a.b.zdk" kept.
        const char *dot = std::strrchr(name, '.');
        if (!dot || std::strcmp(dot, ".zdk") != 0)
            continue;
        // Only set files come this far, so 1,000 of the 10,000 entries cost a stat; a name is kept
        // even when its stat fails.
        struct stat info {};
        if (fstatat(dirfd(dir), name, &info, 0) == 0)
            total += info.st_size;
        names.emplace_back(name);
    }
    closedir(dir);
}

void BM_Scan(benchmark::State &state)
{
    TPathScanner scanner;
    scanner.RootPath = sampleFolder() + '/';
    scanner.Extension = QStringLiteral(".zdk");
    scanner.FilterByExtension = true;
    for (auto _ : state) {
        QByteArrayList list;
        scanner.Scan(list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["listed"] = double(scanner.FileCount);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMicrosecond);

void BM_BareReaddir(benchmark::State &state)
{
    const QByteArray folder = QFile::encodeName(sampleFolder());
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        int64_t total = 0;
        bareReaddir(folder, names, total);
        benchmark::DoNotOptimize(names);
        benchmark::DoNotOptimize(total);
        listed = names.size();
    }
    state.counters["listed"] = double(listed);
}
BENCHMARK(BM_BareReaddir)->Unit(benchmark::kMicrosecond);

void BM_DealCards(benchmark::State &state)
{
    std::mt19937 engine(12345);
    const RandomInt random = randomFrom(engine);
    int64_t draws = 0;
    // Passes each draw on to the seeded generator and counts it. The count runs on over all
    // iterations and is divided by their number below: 5000 draws in 100 deals show as 50.
    const RandomInt counting = [&](int n) {
        ++draws;
        return random(n);
    };
    TBoard board;
    for (auto _ : state) {
        DealCards(board, counting);
        benchmark::DoNotOptimize(board);
    }
    state.counters["draws_per_deal"] = benchmark::Counter(double(draws), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DealCards);

// Prints as usual and keeps each benchmark's times, averaged over its
// repetitions, for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // With repetitions the library also reports means, medians and deviations as runs;
            // adding those in would distort the averages.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // The function's name alone, without any suffix for repetitions, so that they all add
            // to one entry, which starts at zero.
            Times &times = m_times[run.run_name.function_name];
            times.real += run.GetAdjustedRealTime();
            times.cpu += run.GetAdjustedCPUTime();
            ++times.runs;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const
    {
        const auto scan = m_times.find("BM_Scan");
        const auto bare = m_times.find("BM_BareReaddir");
        // A filter flag can leave out either benchmark; there is then no ratio to print.
        if (scan == m_times.end() || bare == m_times.end())
            return;
        const Times &s = scan->second;
        const Times &b = bare->second;
        std::printf("Scan / bare readdir over %d entries: %.3f real, %.3f CPU (target <= 1.3)\n", entryCount,
                    (s.real / s.runs) / (b.real / b.runs), (s.cpu / s.runs) / (b.cpu / b.runs));
    }

private:
    struct Times {
        double real = 0;
        double cpu = 0;
        int runs = 0;
    };
    std::map<std::string, Times> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    // The machine is shared, so by default the two scans take turns over
    // several repetitions; flags given on the command line come later and win.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=5";
    // Holds pointers into the two strings, which must outlive the calls below. The program's name
    // stays first, where the library expects it.
    std::vector<char *> args{argv[0], interleave.data(), repetitions.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has taken out the flags it knows and lowered count, so anything left after the
    // program's name ends the run.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
