#include "RemovalBenchmarks.h"

#include "FigureNames.h"
#include "base/AppError.h"
#include "operations/ModuleListing.h"
#include "operations/ModuleTransfer.h"
#include "sim/Module.h"
#include "support/WindowlessProgram.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <benchmark/benchmark.h>

namespace {

constexpr int RemovalIterations = 20;
constexpr int FlushIterations = 50;
constexpr qint64 ModuleBytes = 40 * 1024;
const QString ModuleName = QStringLiteral("alpha");
const QString CopyName = QStringLiteral("alpha.cod");
const QString EarlierName = QStringLiteral("Earlier copy 1 of alpha.cod");
const QString NotDone = QStringLiteral("The removal benchmark was not run.");

// Beside the bench in the build folder: the system's temporary folder may be in memory, where a
// flush costs nothing.
QString LocalDiskFolder() {
    return QCoreApplication::applicationDirPath();
}

// The device holds the module again, listed and selected; the copy left by the last removal is
// the earlier copy this one keeps.
void PrepareRemoval(WindowlessProgram& program) {
    program.gate.Remove(EarlierName);
    program.folder.WriteState(
        {{"modules",
          QJsonArray{ModuleToJson({ModuleName, QStringLiteral("1.0"), ModuleBytes, false})}}});
    RetrieveFileListing(program.Context());
    program.window.SetGridCurrentRow(1);
    program.window.statusTexts.clear();
    program.window.progress.clear();
}

void WholeRemovals(benchmark::State& state) {
    WindowlessProgram program(ToolRunner::DefaultWaitLimit, LocalDiskFolder());
    program.folder.WriteFile(CopyName, QByteArray(ModuleBytes, 'e'));
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRemoval(program);
        state.ResumeTiming();
        RemoveSelectedModule(program.Context());
        if (!program.dialogs.shown.isEmpty() || program.gate.FileSize(EarlierName) != ModuleBytes) {
            state.SkipWithError(qPrintable(QStringLiteral("the removal failed: ") +
                                           program.dialogs.MessageTexts().join(u' ')));
            break;
        }
    }
}

// As a removal leaves the folder: a new copy just written by the tool, not flushed, and the
// earlier copy just renamed, whose data the removal leaves as it was.
void PrepareFlushes(WindowlessProgram& program) {
    program.gate.Remove(EarlierName);
    program.gate.Rename(CopyName, EarlierName);
    program.folder.WriteFile(CopyName, QByteArray(ModuleBytes, 'n'));
}

void RemovalFlushes(benchmark::State& state) {
    WindowlessProgram program(ToolRunner::DefaultWaitLimit, LocalDiskFolder());
    program.folder.WriteFile(CopyName, QByteArray(ModuleBytes, 'e'));
    try {
        for (auto _ : state) {
            state.PauseTiming();
            PrepareFlushes(program);
            state.ResumeTiming();
            program.gate.SyncFile(CopyName, NotDone);
            program.gate.SyncNames(NotDone);
        }
    } catch (const AppError& error) {
        state.SkipWithError(qPrintable(error.message()));
    }
}

} // namespace

void RegisterRemovalBenchmarks() {
    benchmark::RegisterBenchmark(Figure::Removal.c_str(), WholeRemovals)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(RemovalIterations);
    benchmark::RegisterBenchmark(Figure::RemovalFlushes.c_str(), RemovalFlushes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(FlushIterations);
}
