#pragma once

#include <QString>

// Why a program could not be started.
enum class StartFailure { NotFound, NotExecutable, NotAProgram };

// How a failed run's box words a tool that cannot be started: the system's own text for the
// failure (trailing full stop, blanks and line breaks removed) in the runner's sentence.
QString ExpectedStartFailure(StartFailure failure);
