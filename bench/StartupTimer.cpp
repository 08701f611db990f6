// Times the program's start-up against the bare window where the benchmarks cannot be built
// (the Windows build, under Wine): both started in the current directory, in turn, RUNS times
// each after one run each that is not counted (it reads the libraries from disk), with the same
// ARGUMENTS; prints the wall-clock mean of each and their ratio.
//   bench-startup-timer RUNS PROGRAM EMPTY_WINDOW [ARGUMENT...]
#include "RunToEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <array>
#include <cstdio>

namespace {

// Seconds one whole run took; none when it failed.
std::optional<double> TimedRun(const QString& program, const QStringList& arguments) {
    QElapsedTimer clock;
    clock.start();
    if (!RunToEnd(program, arguments))
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.value(1).toInt();
    if (runs < 1 || arguments.size() < 4) {
        std::fprintf(stderr,
                     "usage: bench-startup-timer RUNS PROGRAM EMPTY_WINDOW [ARGUMENT...]\n");
        return 2;
    }
    const std::array programs{arguments[2], arguments[3]};
    const QStringList passed = arguments.mid(4);
    std::array<double, 2> seconds{};
    for (int run = 0; run <= runs; ++run) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::optional<double> taken = TimedRun(programs[i], passed);
            if (!taken) {
                std::fprintf(stderr, "%s failed\n", qPrintable(programs[i]));
                return 1;
            }
            if (run > 0)
                seconds[i] += *taken;
        }
    }
    const double program = seconds[0] / runs * 1e3;
    const double window = seconds[1] / runs * 1e3;
    std::printf("Start-up to OS version shown: %.1f ms, bare window %.1f ms, ratio %.2f "
                "(wall-clock means of %d runs each)\n",
                program, window, program / window, runs);
    return 0;
}
