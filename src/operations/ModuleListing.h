#pragma once

#include "operations/OperationWindow.h"

#include <QString>

inline const QString ListingCaptureFile = QStringLiteral("FileListing.tmp");
inline const QString RecordFile = QStringLiteral("FLParsed.tmp");

// The module listing: the tool's directory captured, parsed into the record file, sorted, and
// shown in the grid.
void RetrieveFileListing(const OperationContext& context);

// Refills the grid from the record file.
void FillFileGrid(OperationWindow& window);
