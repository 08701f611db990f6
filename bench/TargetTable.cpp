#include "TargetTable.h"

#include "AnsweringBenchmarks.h"
#include "FigureNames.h"
#include "FigureReporter.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using Value = std::optional<double>;

constexpr std::array ColumnWidths{34, 28, 20, 7, 9, 6};
constexpr const char* NotMeasured = "n/a";

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Duration(const Value& seconds) {
    if (!seconds)
        return NotMeasured;
    if (*seconds >= 1)
        return Format("%.2f s", *seconds);
    if (*seconds >= 1e-3)
        return Format("%.1f ms", *seconds * 1e3);
    return Format("%.0f us", *seconds * 1e6);
}

std::string Megabytes(const Value& megabytes) {
    return megabytes ? Format("%.1f MB", *megabytes) : NotMeasured;
}

std::string Grouped(int number) {
    return QLocale(QLocale::English).toString(number).toStdString();
}

Value Ratio(const Value& value, const Value& baseline) {
    if (!value || !baseline || *baseline <= 0)
        return std::nullopt;
    return *value / *baseline;
}

std::string RatioText(const Value& ratio) {
    return ratio ? Format("%.2f", *ratio) : NotMeasured;
}

std::string Growth(const Value& ratio) {
    return ratio ? Format("x %.2f", *ratio) : NotMeasured;
}

// The target is "value <= limit" (or "<" when strict).
std::string Verdict(const Value& value, double limit, bool strict = false) {
    if (!value)
        return NotMeasured;
    return (strict ? *value < limit : *value <= limit) ? "met" : "MISSED";
}

void Row(const std::array<std::string, ColumnWidths.size()>& cells) {
    for (std::size_t column = 0; column + 1 < cells.size(); ++column)
        std::printf("%-*s ", ColumnWidths[column], cells[column].c_str());
    std::printf("%s\n", cells.back().c_str());
}

// Each size in each locale, its peak memory beside its time; 100,000 modules against the
// reference, 1,000,000 against a time and a memory limit of their own.
void ListingRows(const FigureReporter& figures) {
    constexpr int TargetedAgainstReference = 100000;
    constexpr int Largest = 1000000;
    constexpr double LargestSeconds = 3;
    constexpr double LargestMegabytes = 250;
    for (const std::string locale : Figure::ListingLocales) {
        const double limit = locale == Figure::ListingLocales[0] ? 0.75 : 1.0;
        for (const int modules : Figure::ListingSizes) {
            const Value program = figures.Seconds(Figure::Listing(modules, locale));
            const Value reference = figures.Seconds(Figure::ListingReference(modules, locale));
            const Value peak =
                figures.Counter(Figure::ListingPeak(modules, locale), Figure::PeakMegabytes);
            const Value ratio = Ratio(program, reference);
            const std::string label = "Listing, " + Grouped(modules) + ", " + locale;
            const std::string measured = Duration(program) + ", " + Megabytes(peak);
            if (modules == TargetedAgainstReference) {
                Row({label, measured, Duration(reference), RatioText(ratio),
                     Format("<= %.2f", limit), Verdict(ratio, limit)});
            } else if (modules == Largest) {
                const bool met =
                    program && peak && *program <= LargestSeconds && *peak < LargestMegabytes;
                Row({label, measured, Duration(reference), RatioText(ratio),
                     Format("<= %.0f s", LargestSeconds) + Format(", < %.0f MB", LargestMegabytes),
                     program && peak ? (met ? "met" : "MISSED") : NotMeasured});
            } else {
                Row({label, measured, Duration(reference), RatioText(ratio), "-", "-"});
            }
        }
    }
}

// Growing as N log N, ten times the modules may take 10 * log(100,000) / log(10,000) = 12.5
// times as long.
void GrowthRow(const FigureReporter& figures) {
    const int small = Figure::ListingSizes[2];
    const int large = Figure::ListingSizes[3];
    const double limit = double(large) / small * std::log(large) / std::log(small);
    const Value growth =
        Ratio(figures.Seconds(Figure::Listing(large)), figures.Seconds(Figure::Listing(small)));
    const Value referenceGrowth = Ratio(figures.Seconds(Figure::ListingReference(large)),
                                        figures.Seconds(Figure::ListingReference(small)));
    Row({"Listing growth, t(100k) / t(10k)", Growth(growth), Growth(referenceGrowth), "-",
         Format("x <= %.1f", limit), Verdict(growth, limit)});
}

// A figure of the program against its floor, as a ratio with an upper limit.
void RatioRow(const char* label, const Value& program, const Value& floor, double limit) {
    const Value ratio = Ratio(program, floor);
    Row({label, Duration(program), Duration(floor), RatioText(ratio), Format("<= %.1f", limit),
         Verdict(ratio, limit)});
}

std::string Instructions(const Value& count) {
    return count ? Format("%.1f M", *count / 1e6) : "skipped";
}

// Start-up counted in instructions: steadier than its time on a shared machine, so the target is
// set on it.
void InstructionRow(const FigureReporter& figures) {
    constexpr double Limit = 1.3;
    const Value program = figures.Counter(Figure::StartupInstructions, Figure::Instructions);
    const Value floor = figures.Counter(Figure::StartupInstructionsFloor, Figure::Instructions);
    const Value ratio = Ratio(program, floor);
    Row({"Start-up, instructions (callgrind)", Instructions(program), Instructions(floor),
         RatioText(ratio), Format("<= %.1f", Limit), Verdict(ratio, Limit)});
}

// The password prompt's first paint on Xvfb from the exec, against the bare window's: medians.
void PromptPaintRow(const FigureReporter& figures) {
    constexpr double Limit = 1.5;
    const auto seconds = [&](const std::string& counter) -> Value {
        const Value milliseconds = figures.Counter(Figure::PromptPaint, counter);
        return milliseconds ? Value(*milliseconds / 1e3) : std::nullopt;
    };
    RatioRow("Exec to the prompt painted (Xvfb)", seconds(Figure::PromptPaintMilliseconds),
             seconds(Figure::BareWindowPaintMilliseconds), Limit);
}

// The start-up's time, without a target: on a shared machine it follows the load.
void StartupTimeRow(const FigureReporter& figures) {
    const Value program = figures.Seconds(Figure::Startup);
    const Value floor = figures.Seconds(Figure::StartupFloor);
    Row({"Start-up to OS version shown", Duration(program), Duration(floor),
         RatioText(Ratio(program, floor)), "-", "-"});
}

// What the flushes before the erase add to a removal, as a share of the whole; no target.
void RemovalRow(const FigureReporter& figures) {
    const Value flushes = figures.Seconds(Figure::RemovalFlushes);
    const Value removal = figures.Seconds(Figure::Removal);
    Row({"Removal, flushes before the erase", Duration(flushes), Duration(removal),
         RatioText(Ratio(flushes, removal)), "-", "-"});
}

// The 100,000-module listing's peak in the C locale, the figure of its row above, against the
// program started only.
void MemoryRow(const FigureReporter& figures) {
    constexpr double LimitMegabytes = 40;
    constexpr int Modules = 100000;
    const Value peak = figures.Counter(Figure::ListingPeak(Modules, Figure::ListingLocales[0]),
                                       Figure::PeakMegabytes);
    const Value floor = figures.Counter(Figure::PeakMemoryFloor, Figure::PeakMegabytes);
    Row({"Peak memory, 100,000-module list", Megabytes(peak), Megabytes(floor), "-",
         Format("< %.0f MB", LimitMegabytes), Verdict(peak, LimitMegabytes, true)});
}

// The real window on Xvfb with the accessibility bridge on: the listing of 1,000,000 modules from
// the click to the painted grid, how long the window went unanswered meanwhile (a 10 ms timer's
// longest gap, a small widget's repaint asked for at each tick), and an accessibility client's
// walk of the grid, which must make objects and text of the visible rows only.
void AnsweringRows(const FigureReporter& figures) {
    constexpr double LimitSeconds = 3;
    constexpr double LimitMegabytes = 250;
    constexpr double LimitMilliseconds = 100;
    constexpr int Columns = 3;
    const auto counter = [&](const std::string& name, const std::string& figure = "") {
        return figures.Counter(figure.empty() ? Figure::AnsweringListing : figure, name);
    };
    const std::string label = "Listing, 1,000,000, Xvfb, AT-SPI";
    if (!AnsweringSkipReason().empty() || !counter(Figure::AccessibilityActive)) {
        const std::string reason = AnsweringSkipReason().empty() ? "failed" : AnsweringSkipReason();
        Row({label, "skipped: " + reason, "-", "-", "-", NotMeasured});
        return;
    }
    const Value total = counter(Figure::AnsweringTotal);
    const Value peak = counter(Figure::PeakMegabytes);
    // QAccessible::isActive() in the window at the end of the listing.
    const bool bridgeOn = counter(Figure::AccessibilityActive) == 1.0;
    const std::string seconds = total ? Duration(*total / 1e3) : NotMeasured;
    const bool met =
        bridgeOn && total && peak && *total <= LimitSeconds * 1e3 && *peak < LimitMegabytes;
    Row({label, seconds + ", " + Megabytes(peak), bridgeOn ? "bridge on" : "bridge OFF", "-",
         Format("<= %.0f s", LimitSeconds) + Format(", < %.0f MB", LimitMegabytes),
         total && peak ? (met ? "met" : "MISSED") : NotMeasured});
    const Value gap = counter(Figure::TimerGap);
    const Value repaint = counter(Figure::RepaintWait);
    const Value longest = gap && repaint ? Value(std::max(*gap, *repaint)) : std::nullopt;
    Row({"  unanswered, timer / repaint",
         gap && repaint ? Format("%.1f", *gap) + Format(" / %.1f ms", *repaint) : NotMeasured, "-",
         "-", Format("<= %.0f ms", LimitMilliseconds), Verdict(longest, LimitMilliseconds)});
    const Value objects = counter(Figure::WalkObjects, Figure::AnsweringWalk);
    const Value texts = counter(Figure::WalkTexts, Figure::AnsweringWalk);
    const Value rows = counter(Figure::WalkVisibleRows, Figure::AnsweringWalk);
    const Value walk = counter(Figure::WalkMilliseconds, Figure::AnsweringWalk);
    if (!objects || !texts || !rows || !walk) {
        Row({"  a11y client walk, rows in view", NotMeasured, NotMeasured, "-", "in view",
             NotMeasured});
        return;
    }
    // The focused cell, then each cell of the rows in view.
    const double visibleCells = *rows * Columns + 1;
    Row({"  a11y client walk, rows in view",
         Format("%.0f objects", *objects) + Format(", %.0f texts", *texts),
         Format("%.0f in view", visibleCells) + Format(", %.1f ms", *walk), "-", "in view",
         std::max(*objects, *texts) <= visibleCells ? "met" : "MISSED"});
}

} // namespace

void PrintTargetTable(const FigureReporter& figures) {
    std::printf("\n");
    Row({"Figure", "Blumdrift", "Baseline", "Ratio", "Target", "Result"});
    std::array<std::string, ColumnWidths.size()> rule;
    for (std::size_t column = 0; column < rule.size(); ++column)
        rule[column] = std::string(std::size_t(ColumnWidths[column]), '-');
    Row(rule);
    ListingRows(figures);
    GrowthRow(figures);
    StartupTimeRow(figures);
    InstructionRow(figures);
    PromptPaintRow(figures);
    RatioRow("One tool run (settime)", figures.Seconds(Figure::ToolRun),
             figures.Seconds(Figure::BareSpawn), 1.2);
    MemoryRow(figures);
    AnsweringRows(figures);
    RemovalRow(figures);
    std::printf("\nBaselines: listing = awk | LC_ALL=C sort -f on the same capture into a file;\n"
                "start-up = a bare Qt window with a menu bar, a label and a status bar, one text\n"
                "each in the program's fonts, painted once, timed, and counted in instructions\n"
                "from start to end by valgrind --tool=callgrind (skipped without valgrind);\n"
                "prompt painted = the program on Xvfb with the simulated tool, from the exec to\n"
                "the end of the password prompt's first paint, against that bare window's first\n"
                "paint, medians of 21 runs each in turn (skipped without Xvfb); tool run = "
                "QProcess start and waitForFinished of the same stand-in\n"
                "tool; peak memory = the program started without a listing; removal = the whole\n"
                "removal of a 40 KB module with an earlier copy (save, flushes, erase, listing)\n"
                "against the simulated tool on the build folder's disk, its flushes timed alone.\n"
                "Times are wall-clock means per iteration; M = 10^6 instructions; MB = 10^6 bytes\n"
                "of peak resident memory (VmHWM).\n");
}
