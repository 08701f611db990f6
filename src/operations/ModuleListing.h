#pragma once

#include "answers/ModuleRecords.h"
#include "operations/OperationWindow.h"

#include <memory>

// The module listing: the tool's directory captured, parsed into the record file, sorted, and
// shown in the grid.
void RetrieveFileListing(const OperationContext& context);

// Refills the grid with the records just saved to the record file; the grid shows them as they
// are, turning into text only the rows it paints.
void FillFileGrid(OperationWindow& window, std::shared_ptr<const OrderedModuleList> records);
