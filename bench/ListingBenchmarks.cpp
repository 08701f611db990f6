#include "ListingBenchmarks.h"

#include "BenchFolder.h"
#include "FigureNames.h"
#include "ReferenceListing.h"
#include "WindowActions.h"
#include "answers/ModuleRecords.h"
#include "support/ProgramFixture.h"

#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// What the last message box said; empty when none was shown.
QString LastMessage(const ProgramFixture& program) {
    const QStringList texts = program.dialogs.MessageTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

// Fewer iterations for the largest size keep the whole run short.
int Iterations(int modules) {
    return std::min(50, 2'000'000 / modules);
}

void ProgramListing(benchmark::State& state, BenchFolder& folder, ProgramFixture& program,
                    int modules) {
    folder.UseCapture(modules);
    for (auto _ : state) {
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
    QFile capture(CaptureFileName);
    if (!capture.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> program;
    const ModuleList records = ParseModuleListing(capture, QLocale::c());
    for (qsizetype i = 0; i < records.Count(); ++i)
        program << records.Line(i).toByteArray();
    QList<QByteArray> reference = ReferenceRecords();
    std::sort(program.begin(), program.end());
    std::sort(reference.begin(), reference.end());
    return program == reference;
}

void ReferenceListing(benchmark::State& state, BenchFolder& folder, int modules) {
    folder.UseCapture(modules);
    for (auto _ : state) {
        if (!RunReferenceListing()) {
            state.SkipWithError("the awk | sort pipeline failed");
            break;
        }
    }
    if (!ReferenceMatchesProgram())
        state.SkipWithError("the reference's records differ from the program's");
}

} // namespace

void RegisterListingBenchmarks(BenchFolder& folder, ProgramFixture& program) {
    for (const int modules : Figure::ListingSizes) {
        benchmark::RegisterBenchmark(Figure::Listing(modules).c_str(),
                                     [&folder, &program, modules](benchmark::State& state) {
                                         ProgramListing(state, folder, program, modules);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(Iterations(modules));
        benchmark::RegisterBenchmark(Figure::ListingReference(modules).c_str(),
                                     [&folder, modules](benchmark::State& state) {
                                         ReferenceListing(state, folder, modules);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(Iterations(modules));
    }
}
