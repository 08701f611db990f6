#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>

// The console report, with each benchmark's figures kept for the table printed after it.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Coloured only on a terminal, so that the report can be kept in a file as it is.
    FigureReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Wall-clock seconds per iteration over every repetition; none when the benchmark did not
    // run or failed.
    std::optional<double> Seconds(const std::string& name) const;
    // The largest value the counter took.
    std::optional<double> Counter(const std::string& name, const std::string& counter) const;

private:
    struct Figures {
        double seconds = 0;
        double iterations = 0;
        std::map<std::string, double> counters;
        bool failed = false;
    };
    const Figures* Find(const std::string& name) const;

    std::map<std::string, Figures> m_figures;
};
