#pragma once

#include <array>
#include <string>

// The names the benchmarks report under, shared by their registration and the table.
namespace Figure {

inline constexpr std::array ListingSizes{100, 1000, 10000, 100000, 1000000};
// The C locale first: the other figures are taken in it.
inline constexpr std::array<const char*, 2> ListingLocales{"C", "en_US.UTF-8"};

inline std::string Listing(int modules, const std::string& locale = ListingLocales[0]) {
    return "Listing/program/" + locale + "/" + std::to_string(modules);
}
inline std::string ListingReference(int modules, const std::string& locale = ListingLocales[0]) {
    return "Listing/awk_sort/" + locale + "/" + std::to_string(modules);
}
inline std::string ListingPeak(int modules, const std::string& locale) {
    return "PeakMemory/listing/" + locale + "/" + std::to_string(modules);
}
inline const std::string Startup = "Startup/program";
inline const std::string StartupFloor = "Startup/bare_window";
inline const std::string StartupInstructions = "StartupInstructions/program";
inline const std::string StartupInstructionsFloor = "StartupInstructions/bare_window";
inline const std::string PromptPaint = "FirstPaint/xvfb";
inline const std::string PromptPaintMilliseconds = "prompt_ms";
inline const std::string BareWindowPaintMilliseconds = "bare_window_ms";
inline const std::string ToolRun = "ToolRun/RunJavaLoader";
inline const std::string BareSpawn = "ToolRun/bare_spawn";
// The program started without a listing: what every listing's peak memory stands on.
inline const std::string PeakMemoryFloor = "PeakMemory/start_only";
inline const std::string Removal = "Removal/whole_40KB_module";
inline const std::string RemovalFlushes = "Removal/flushes_before_erase";
inline const std::string PeakMegabytes = "peak_MB";
inline const std::string Instructions = "instructions";
// The real window listing on the bench's X display with the accessibility bridge on, and its
// counters (also printed under these names by bench-answering-window).
inline constexpr int AnsweringModules = 1000000;
inline const std::string AnsweringListing = "Answering/xvfb_atspi/listing";
inline const std::string AnsweringWalk = "Answering/xvfb_atspi/client_walk";
inline const std::string AnsweringTotal = "total_ms";
inline const std::string AccessibilityActive = "accessibility_active";
inline const std::string TimerGap = "timer_gap_ms";
inline const std::string RepaintWait = "repaint_ms";
inline const std::string CellTexts = "cell_texts";
inline const std::string WalkMilliseconds = "walk_ms";
inline const std::string WalkObjects = "walk_cell_objects";
inline const std::string WalkTexts = "walk_cell_texts";
inline const std::string WalkVisibleRows = "walk_visible_rows";

} // namespace Figure
