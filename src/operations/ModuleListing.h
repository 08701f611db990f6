#pragma once

#include "answers/ModuleRecords.h"
#include "operations/OperationWindow.h"

#include <QList>
#include <QString>

// The module listing: the tool's directory captured, parsed into the record file, sorted, and
// shown in the grid.
void RetrieveFileListing(const OperationContext& context);

// Refills the grid with the records just saved to the record file.
void FillFileGrid(OperationWindow& window, const QList<ModuleRecord>& records);
