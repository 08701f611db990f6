#pragma once

// A whole removal of a module that has an earlier copy, against the simulated tool on the local
// disk, and the flushes alone that such a removal makes before its erase.
void RegisterRemovalBenchmarks();
