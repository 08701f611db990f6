#pragma once

#include <QByteArray>
#include <QList>

// The listing done by standard tools: awk turns the capture into record lines and sort -f orders
// them, both in the C locale, into reference.txt. False when the pipeline fails.
bool RunReferenceListing();

// The reference's record lines, without their line ends.
QList<QByteArray> ReferenceRecords();
