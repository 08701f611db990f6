#pragma once

#include "process/ProcessRun.h"

#include <QLoggingCategory>

// Every tool run is reported here so that a user whose device does not answer can see why.
// Off by default; QT_LOGGING_RULES="blumdrift.tool.info=true" switches it on.
Q_DECLARE_LOGGING_CATEGORY(lcTool)

// The password never reaches a log: it is masked in the command line and in what the tool said.
void LogToolRun(const QString& commandLine, const QString& password, const ProcessRun& run);
