#pragma once

class BenchFolder;

// Whole processes timed or measured from outside: the program's start against a minimal window's,
// in wall-clock time and in instructions (callgrind); one tool run through the program's runner
// against a bare spawn; and the program's peak memory.
void RegisterProcessBenchmarks(BenchFolder& folder);
