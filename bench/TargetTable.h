#pragma once

class FigureReporter;

// Prints each figure beside its baseline, the ratio, the target and whether it is met.
void PrintTargetTable(const FigureReporter& figures);
