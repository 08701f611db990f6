#include "PromptBenchmarks.h"

#include "FigureNames.h"
#include "XvfbDisplay.h"
#include "base/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <ctime>
#include <optional>
#include <vector>

namespace {

// Runs of each program, taken in turn so that a change of the machine's load meets both; one
// more of each first, which reads the libraries from disk.
constexpr int PaintRuns = 21;

qint64 MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Painter {
    QString program;
    // The title of the window whose first paint is timed: the program's first window must be
    // its password prompt.
    QString title;
    std::vector<double> milliseconds;
};

// Milliseconds from the exec to the end of the first paint of the program's first window, on
// the display, in the folder; none when it failed or painted another window first.
std::optional<double> FirstPaint(const Painter& painter, const QProcessEnvironment& environment,
                                 const QString& folder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 start = MonotonicNanoseconds();
    process.start(painter.program, {});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    const QString output = QString::fromUtf8(process.readAllStandardOutput().trimmed());
    bool ok = false;
    const qint64 painted = output.section(u' ', 0, 0).toLongLong(&ok);
    if (!ok || output.section(u' ', 1) != painter.title)
        return std::nullopt;
    return double(painted - start) / 1e6;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void PromptPaints(benchmark::State& state, XvfbDisplay& display) {
    const QString name = display.Name();
    QTemporaryDir folder;
    QTemporaryDir home;
    if (name.isEmpty() || !folder.isValid() || !home.isValid() ||
        !QFile::copy(QStringLiteral(BENCH_SIM_PATH), folder.filePath(ToolFileName))) {
        state.SkipWithError(name.isEmpty() ? "Xvfb is not installed or did not start"
                                           : "no working folder with the simulated tool");
        return;
    }
    // A home of their own, as a new account has: what other programs left in this one's (icons
    // installed for the user, settings) would change what the prompt's look-ups find.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("DISPLAY"), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BENCH_FIRST_PAINT_PROBE_PATH));
    std::array painters{
        Painter{QStringLiteral(BENCH_PROGRAM_PATH), QStringLiteral("Enter Password"), {}},
        Painter{QStringLiteral(BENCH_MINIMAL_WINDOW_PATH), QStringLiteral("Blumdrift"), {}}};
    for (auto _ : state) {
        for (int run = 0; run <= PaintRuns; ++run) {
            for (Painter& painter : painters) {
                const std::optional<double> taken = FirstPaint(painter, environment, folder.path());
                if (!taken) {
                    state.SkipWithError(
                        qPrintable(painter.program +
                                   QStringLiteral(" failed or painted no \"%1\" window first")
                                       .arg(painter.title)));
                    return;
                }
                if (run > 0)
                    painter.milliseconds.push_back(*taken);
            }
        }
    }
    state.counters[Figure::PromptPaintMilliseconds] = Median(painters[0].milliseconds);
    state.counters[Figure::BareWindowPaintMilliseconds] = Median(painters[1].milliseconds);
}

} // namespace

void RegisterPromptBenchmarks(XvfbDisplay& display) {
    benchmark::RegisterBenchmark(
        Figure::PromptPaint.c_str(),
        [&display](benchmark::State& state) { PromptPaints(state, display); })
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
}
