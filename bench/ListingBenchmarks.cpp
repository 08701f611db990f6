/*
 * Registers the listing benchmarks for each locale and module count. Each locale and count gets
 * three: the program's own form listing the capture, an awk and sort reference whose records must
 * match the program's, and the peak memory of a separate bench-startup process that lists once.
 * One more gives the peak memory of a start with no listing. Each benchmark first has the shared
 * folder write a capture of its size. The program benchmarks reuse the one form that is already
 * started.
 */
#include "ListingBenchmarks.h"

#include "BenchFolder.h"
#include "FigureNames.h"
#include "ReferenceListing.h"
#include "RunToEnd.h"
#include "WindowActions.h"
#include "answers/ModuleRecords.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr double BytesPerMegabyte = 1e6;

// What the last message box said; empty when none was shown.
QString LastMessage(const ProgramFixture& program) {
    const QStringList texts = program.dialogs.MessageTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

// Fewer iterations for the largest sizes keep the whole run short.
int Iterations(int modules) {
    // For example, 1000 modules gives 2000, clamped to 50, and 100000 gives 20. For 1000000 the
    // quotient is 2, which is raised to 3.
    return std::clamp(2'000'000 / modules, 3, 50);
}

// The program's own locale for the time of a benchmark: the listing collates with QLocale().
class ProgramLocale {
public:
    // For "en_US.UTF-8" only "en_US" is kept: the part after the dot is dropped.
    explicit ProgramLocale(const char* name) {
        QLocale::setDefault(qstrcmp(name, "C") == 0
                                ? QLocale::c()
                                : QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
    }
    // This resets the default to C, not to whatever it was before, because the other benchmarks
    // run in C.
    ~ProgramLocale() { QLocale::setDefault(QLocale::c()); }
    ProgramLocale(const ProgramLocale&) = delete;
    ProgramLocale& operator=(const ProgramLocale&) = delete;
};

void ProgramListing(benchmark::State& state, BenchFolder& folder, ProgramFixture& program,
                    int modules, const char* locale) {
    folder.UseCapture(modules);
    // The object lives across the whole loop, so every iteration collates in the same locale.
    const ProgramLocale inLocale(locale);
    for (auto _ : state) {
        // A filled grid has one row more than the module count. The first failure ends the loop,
        // and the last message box says why.
        if (ListModules(*program.form) != modules + 1) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the grid is not filled: ") + LastMessage(program)));
            break;
        }
    }
}

// The program's own records for the capture, unordered, against the reference's: both must do
// the same work for the comparison to mean anything.
bool ReferenceMatchesProgram() {
    // The capture is opened by its bare name, so it is read from the process's current directory.
    QFile capture(CaptureFileName);
    if (!capture.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> program;
    // The program's parse is run in the C locale, whatever locale the benchmark used.
    const ModuleList records = ParseModuleListing(capture, QLocale::c());
    for (qsizetype i = 0; i < records.Count(); ++i)
        program << records.Line(i).toByteArray();
    QList<QByteArray> reference = ReferenceRecords();
    // Both lists are sorted because only the records matter, not their order.
    std::sort(program.begin(), program.end());
    std::sort(reference.begin(), reference.end());
    return program == reference;
}

void ReferenceListing(benchmark::State& state, BenchFolder& folder, int modules,
                      const char* locale) {
    folder.UseCapture(modules);
    for (auto _ : state) {
        if (!RunReferenceListing(QString::fromLatin1(locale))) {
            state.SkipWithError("the awk | sort pipeline failed");
            break;
        }
    }
    // The comparison runs after the timed loop, so its cost is not in the figure.
    if (!ReferenceMatchesProgram())
        state.SkipWithError("the reference's records differ from the program's");
}

// The peak resident memory of the program started in the locale and listing the modules once
// (none: started only).
void ListingPeak(benchmark::State& state, BenchFolder& folder, int modules, const char* locale) {
    folder.UseCapture(modules);
    // The outer value is put back at the end, so later benchmarks' children inherit the C locale
    // set at start-up.
    const QByteArray outer = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    for (auto _ : state) {
        const auto output = RunToEnd(QStringLiteral(BENCH_STARTUP_PATH),
                                     {QStringLiteral("--listing"), QString::number(modules)});
        bool ok = false;
        // A run with no output leaves ok false and fails the benchmark.
        const double kilobytes = output ? output->trimmed().toDouble(&ok) : 0;
        if (!ok) {
            state.SkipWithError("bench-startup --listing failed");
            break;
        }
        // The output is in kilobytes: 51200 becomes 51200 × 1024 / 1e6 ≈ 52.43 MB.
        state.counters[Figure::PeakMegabytes] = kilobytes * 1024 / BytesPerMegabyte;
    }
    qputenv("LC_ALL", outer);
}

} // namespace

void RegisterListingBenchmarks(BenchFolder& folder, ProgramFixture& program) {
    benchmark::RegisterBenchmark(Figure::PeakMemoryFloor.c_str(),
                                 [&folder](benchmark::State& state) {
                                     // Zero modules: the start-only figure that every listing peak
                                     // is compared against.
                                     ListingPeak(state, folder, 0, Figure::ListingLocales[0]);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    // The C locale is registered first, so its figures are taken before the other locale's.
    for (const char* locale : Figure::ListingLocales) {
        for (const int modules : Figure::ListingSizes) {
            benchmark::RegisterBenchmark(
                Figure::Listing(modules, locale).c_str(),
                [&folder, &program, modules, locale](benchmark::State& state) {
                    ProgramListing(state, folder, program, modules, locale);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(Iterations(modules));
            benchmark::RegisterBenchmark(Figure::ListingReference(modules, locale).c_str(),
                                         [&folder, modules, locale](benchmark::State& state) {
                                             ReferenceListing(state, folder, modules, locale);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(Iterations(modules));
            // One iteration is enough, because the counter records a peak rather than a time.
            benchmark::RegisterBenchmark(Figure::ListingPeak(modules, locale).c_str(),
                                         [&folder, modules, locale](benchmark::State& state) {
                                             ListingPeak(state, folder, modules, locale);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
}
