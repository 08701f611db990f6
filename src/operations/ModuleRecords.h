#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <array>

class QIODevice;

// The module list's record format: one line per module, "name;version;size text;", the name and
// version exactly the bytes the tool printed.

// Removes blanks from the front while more than one character is left.
void TrimLeadingSpaces(QByteArray& text);

// "2  KB" for "2048": the byte count read as a number in the locale's notation (no thousands
// separators), divided by 1024, rounded half away from zero and written with the locale's
// thousands separator; from 1,000,000 on in exponent form. Raises "'<text>' is not a valid
// floating point value" for anything that is not a number.
QByteArray FormatSizeKB(const QByteArray& byteCount, const QLocale& locale);

// The record of one module line: its first three blank-separated words.
QByteArray ModuleRecord(const QByteArray& moduleLine, const QLocale& locale);

// The records of the tool's module listing, in the order printed. A separator line ("-----...")
// drops itself and the line after it, a line starting with "Name" is a heading. Raises the
// size conversion error at the first line that is not a module line.
QList<QByteArray> ParseModuleListing(QIODevice& listing, const QLocale& locale);

// The records ordered by the locale's comparison that ignores case.
QList<QByteArray> SortRecords(QList<QByteArray> records, const QLocale& locale);

// The three fields of a record: each up to the next semicolon, empty when there is none.
std::array<QByteArray, 3> RecordFields(const QByteArray& record);
