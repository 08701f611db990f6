/*
 * Registers the whole-process benchmarks with Google Benchmark. The start-up driver and the
 * minimal window are each run to their end and timed, then counted in instructions. A
 * clock-setting command runs both through ToolRunner and as a bare spawn of the tool. A failed run
 * marks its benchmark with a reason instead of a figure.
 */
#include "ProcessBenchmarks.h"

#include "BenchFolder.h"
#include "FigureNames.h"
#include "InstructionCount.h"
#include "RunToEnd.h"
#include "base/AppError.h"
#include "base/ProgramFiles.h"
#include "support/RecordingDialogs.h"
#include "tool/JavaLoaderCommands.h"
#include "tool/ToolRunner.h"
#include "workfolder/FolderGate.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int StartupIterations = 15;

void WholeRuns(benchmark::State& state, const QString& program) {
    for (auto _ : state) {
        // RunToEnd gives nothing on a failed start or a nonzero exit, and that ends the timing
        // here.
        if (!RunToEnd(program)) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
            break;
        }
    }
}

void InstructionRun(benchmark::State& state, const QString& program) {
    for (auto _ : state) {
        const std::optional<double> instructions = CountInstructions(program);
        if (!instructions) {
            // An empty ValgrindPath tells a missing valgrind apart from a count that failed with
            // valgrind present.
            state.SkipWithError(ValgrindPath().isEmpty()
                                    ? "valgrind is not installed: instructions not counted"
                                    : "callgrind could not count the program's instructions");
            break;
        }
        state.counters[Figure::Instructions] = *instructions;
    }
}

void RunnerToolRuns(benchmark::State& state) {
    RecordingDialogs dialogs;
    const FolderGate folder(QDir::currentPath());
    ToolRunner runner(dialogs, folder);
    // An AppError from any iteration leaves the loop at once, and the catch outside it reports the
    // message.
    try {
        for (auto _ : state)
            runner.RunCommand(JavaLoader::SetTime, QStringLiteral("The device clock was not set."));
    } catch (const AppError& error) {
        state.SkipWithError(qPrintable(error.message()));
    }
    // A failing command may show a message box instead of throwing, so any recorded dialog also
    // fails the benchmark, with its texts joined by spaces.
    if (!dialogs.shown.isEmpty())
        state.SkipWithError(qPrintable(dialogs.MessageTexts().join(u' ')));
}

void BareToolRuns(benchmark::State& state, const QString& tool) {
    // The tool is started directly with these arguments, with no runner around it.
    const QStringList arguments{QStringLiteral("-u"), QStringLiteral("-w"), JavaLoader::SetTime};
    for (auto _ : state) {
        if (!RunToEnd(tool, arguments)) {
            state.SkipWithError("the tool failed");
            break;
        }
    }
}

} // namespace

void RegisterProcessBenchmarks(BenchFolder& folder) {
    benchmark::RegisterBenchmark(Figure::Startup.c_str(), WholeRuns,
                                 QStringLiteral(BENCH_STARTUP_PATH))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(StartupIterations);
    benchmark::RegisterBenchmark(Figure::StartupFloor.c_str(), WholeRuns,
                                 QStringLiteral(BENCH_MINIMAL_WINDOW_PATH))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(StartupIterations);
    // One iteration each, since every iteration counts a whole run of the program.
    benchmark::RegisterBenchmark(Figure::StartupInstructions.c_str(), InstructionRun,
                                 QStringLiteral(BENCH_STARTUP_PATH))
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark(Figure::StartupInstructionsFloor.c_str(), InstructionRun,
                                 QStringLiteral(BENCH_MINIMAL_WINDOW_PATH))
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    // No fixed count here: the library chooses how many runs to time.
    benchmark::RegisterBenchmark(Figure::ToolRun.c_str(), RunnerToolRuns)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(Figure::BareSpawn.c_str(), BareToolRuns,
                                 folder.FilePath(ToolFileName))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}
