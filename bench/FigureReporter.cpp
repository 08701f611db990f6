/*
 * Prints the console report unchanged while it gathers figures for each benchmark function name:
 * summed real time and iterations, the largest value of each counter, and a failure flag. Seconds
 * and Counter read these figures after the run.
 */
#include "FigureReporter.h"

#include <algorithm>
#include <unistd.h>

FigureReporter::FigureReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as means are skipped, so repetitions are not counted twice.
        if (run.run_type != Run::RT_Iteration)
            continue;
        Figures& figures = m_figures[run.run_name.function_name];
        // One failed repetition marks the whole benchmark failed.
        figures.failed = figures.failed || run.error_occurred;
        figures.seconds += run.real_accumulated_time;
        figures.iterations += double(run.iterations);
        for (const auto& [counter, value] : run.counters) {
            auto [kept, added] = figures.counters.emplace(counter, value.value);
            if (!added)
                kept->second = std::max(kept->second, value.value);
        }
    }
}

const FigureReporter::Figures* FigureReporter::Find(const std::string& name) const {
    const auto found = m_figures.find(name);
    // Zero iterations also gives none, which keeps the division in Seconds away from zero.
    if (found == m_figures.end() || found->second.failed || found->second.iterations == 0)
        return nullptr;
    return &found->second;
}

std::optional<double> FigureReporter::Seconds(const std::string& name) const {
    const Figures* figures = Find(name);
    if (!figures)
        return std::nullopt;
    // For example, repetitions of 3 and 3 iterations that total 0.6 s give 0.1 s.
    return figures->seconds / figures->iterations;
}

std::optional<double> FigureReporter::Counter(const std::string& name,
                                              const std::string& counter) const {
    const Figures* figures = Find(name);
    if (!figures || !figures->counters.contains(counter))
        return std::nullopt;
    return figures->counters.at(counter);
}
