#pragma once

#include <string>

class BenchFolder;
class XvfbDisplay;

// The real window listing 1,000,000 modules on the bench's X display with the accessibility
// bridge on, in a D-Bus session of its own with an AT-SPI bus: once as listed, once with an
// accessibility client walking the grid's visible rows.
void RegisterAnsweringBenchmarks(BenchFolder& folder, XvfbDisplay& display);

// Why those figures were skipped (no display, no bus, the bridge off); empty when they ran.
const std::string& AnsweringSkipReason();
