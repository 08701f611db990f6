// The benchmarks, then the table of figures against their targets.
#include "AnsweringBenchmarks.h"
#include "BenchFolder.h"
#include "FigureReporter.h"
#include "ListingBenchmarks.h"
#include "ProcessBenchmarks.h"
#include "PromptBenchmarks.h"
#include "RemovalBenchmarks.h"
#include "TargetTable.h"
#include "WindowActions.h"
#include "XvfbDisplay.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char* argv[]) {
    // The program and the reference both run in the C locale, as in CI; the children inherit it.
    qputenv("LC_ALL", "C");
    // As on a desktop session; without it every Qt program started here warns.
    QTemporaryDir runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The program in a working folder of its own, past its device query, with the page that
    // holds the module grid in front.
    ProgramFixture program;
    BenchFolder folder(program.folder);
    program.Start();
    if (!ShowsOsVersion(*program.form))
        qFatal("the device query did not succeed");
    ShowModulePage(*program.form);
    RegisterListingBenchmarks(folder, program);
    RegisterProcessBenchmarks(folder);
    RegisterRemovalBenchmarks();
    XvfbDisplay display;
    RegisterPromptBenchmarks(display);
    RegisterAnsweringBenchmarks(folder, display);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTargetTable(reporter);
    benchmark::Shutdown();
    return 0;
}
