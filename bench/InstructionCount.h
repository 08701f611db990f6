#pragma once

#include <QString>
#include <optional>

// Where valgrind is installed; empty when it is not.
QString ValgrindPath();

// The instructions the program executes from its start to its end, as callgrind counts them
// (not those of the programs it starts): unlike wall-clock time, the same from run to run. None
// when valgrind is missing or the program failed.
std::optional<double> CountInstructions(const QString& program);
