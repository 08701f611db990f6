#pragma once

#include "operations/OperationWindow.h"

#include <QString>

// One tool run under its status text: the command is put into ToolCommandLine and handed to
// RunJavaLoader between showing and clearing the kind's text.
void RunUnderStatus(const OperationContext& context, quint8 kind, const QString& command);
