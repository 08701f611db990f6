#include "AnsweringBenchmarks.h"

#include "BenchFolder.h"
#include "FigureNames.h"
#include "XvfbDisplay.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Where the session bus starts the AT-SPI bus from when first asked for it.
const QString AtSpiBusService = QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service");

std::string& SkipReason() {
    static std::string reason;
    return reason;
}

void Skip(benchmark::State& state, const QString& reason) {
    SkipReason() = reason.toStdString();
    state.SkipWithError(SkipReason().c_str());
}

// Why the window cannot be run with the bridge on here; empty when it can.
QString MissingPiece(XvfbDisplay& display) {
    if (display.Name().isEmpty())
        return QStringLiteral("Xvfb is not installed or did not start");
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        return QStringLiteral("no dbus-run-session (dbus-daemon)");
    if (!QFile::exists(AtSpiBusService))
        return QStringLiteral("no AT-SPI bus (at-spi2-core)");
    return {};
}

void AnsweringListing(benchmark::State& state, BenchFolder& folder, XvfbDisplay& display,
                      bool walk) {
    if (const QString missing = MissingPiece(display); !missing.isEmpty()) {
        Skip(state, missing);
        return;
    }
    folder.UseCapture(Figure::AnsweringModules);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A session bus and an AT-SPI bus of the run's own, whatever the desktop around has.
    for (const char* variable :
         {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QStringList arguments{QStringLiteral("--"), QStringLiteral(BENCH_ANSWERING_WINDOW_PATH),
                          folder.FilePath(CaptureFileName),
                          QString::number(Figure::AnsweringModules)};
    if (walk)
        arguments << QStringLiteral("--walk");
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        // The buses' own chatter on the standard error is shown only when the run failed.
        process.start(QStringLiteral("dbus-run-session"), arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            std::fputs(process.readAllStandardError().constData(), stderr);
            state.SkipWithError("bench-answering-window failed");
            return;
        }
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // The AT-SPI registry, started by the session, writes to the same output.
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            const QString name = line.section(u' ', 0, 0);
            const QString value = line.section(u' ', 1);
            bool number = false;
            const double figure = value.toDouble(&number);
            if (name == QStringLiteral("skipped")) {
                Skip(state, value);
                return;
            }
            if (number)
                state.counters[name.toStdString()] = figure;
        }
    }
}

} // namespace

void RegisterAnsweringBenchmarks(BenchFolder& folder, XvfbDisplay& display) {
    for (const bool walk : {false, true}) {
        benchmark::RegisterBenchmark(
            (walk ? Figure::AnsweringWalk : Figure::AnsweringListing).c_str(),
            [&folder, &display, walk](benchmark::State& state) {
                AnsweringListing(state, folder, display, walk);
            })
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

const std::string& AnsweringSkipReason() {
    return SkipReason();
}
