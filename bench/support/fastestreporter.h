#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Keeps each benchmark's fastest time per iteration, so that figures and
// ratios can be printed once every run is done; shows only the summaries.
class FastestReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> summaries;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double perIteration = run.real_accumulated_time / double(run.iterations);
                const auto known = seconds.find(run.run_name.function_name);
                if (known == seconds.end() || perIteration < known->second)
                    seconds[run.run_name.function_name] = perIteration;
            } else if (run.aggregate_name == "median" || run.aggregate_name == "min") {
                summaries.push_back(run);
            }
        }
        if (!summaries.empty())
            ConsoleReporter::ReportRuns(summaries);
    }
};
