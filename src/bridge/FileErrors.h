#pragma once

#include "bridge/AppError.h"

#include <QString>

// The error a working file raises when it cannot be opened, with the short texts users know
// from file dialogs ("File not found", "File access denied", ...).
AppError FileOpenError(const QString& fileName, bool forWriting);
