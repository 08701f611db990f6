#pragma once

class BenchFolder;
class ProgramFixture;

// For each size: the program's listing from the click to the filled grid, and the same capture
// turned into sorted records by awk and sort -f.
void RegisterListingBenchmarks(BenchFolder& folder, ProgramFixture& program);
