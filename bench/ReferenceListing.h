#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The listing done by standard tools: awk turns the capture into record lines in the C locale and
// sort -f orders them in the given one, into reference.txt. False when the pipeline fails.
bool RunReferenceListing(const QString& locale);

// The reference's record lines, without their line ends.
QList<QByteArray> ReferenceRecords();
