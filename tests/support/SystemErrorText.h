#pragma once

#include <QString>

// Why a program could not be started.
enum class StartFailure { NotFound, NotExecutable, NotAProgram };

// The report of a process that cannot be created, as the tool runner words it: the system's own
// error number and text for the failure (trailing full stop, blanks and line breaks removed).
QString ExpectedSystemError(StartFailure failure);
