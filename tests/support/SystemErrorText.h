#pragma once

#include <QString>

// The report of a process that cannot be created, as the tool runner words it: on Windows with the
// system's own text for the code (trailing full stop, blanks and line breaks removed), elsewhere
// with the text the runner gives in its place.
QString ExpectedSystemError(int code, const QString& textOffWindows);
