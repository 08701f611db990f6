#pragma once

#include <QString>

// The system's text for a Windows error number, as FormatMessageW words it with its inserts left
// in place; empty when the system has none.
QString WindowsErrorText(unsigned long code);
