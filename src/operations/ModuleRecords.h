#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QStringView>

class QIODevice;

// The module list's record format: one line per module, "name;version;size text;", the name and
// version exactly the bytes the tool printed.

// Removes blanks from the front while more than one character is left.
void TrimLeadingSpaces(QByteArrayView& text);

// "2  KB" for "2048": the byte count read as a number in the locale's notation (no thousands
// separators), divided by 1024, rounded half away from zero and written with the locale's
// thousands separator; from 1,000,000 on in exponent form. Raises "'<text>' is not a valid
// floating point value" for anything that is not a number.
QByteArray FormatSizeKB(QByteArrayView byteCount, const QLocale& locale);

// FormatSizeKB with the locale looked at once, for the many sizes of a listing.
class SizeFormatter {
public:
    explicit SizeFormatter(const QLocale& locale);
    QByteArray operator()(QByteArrayView byteCount) const;

private:
    QLocale m_locale;
    bool m_asciiDigits;
};

// The record of one module line: its first three blank-separated words.
QByteArray ModuleRecord(QByteArrayView moduleLine, const SizeFormatter& sizeText);

// The records of the tool's module listing, in the order printed. Lines end at LF or CR LF. A
// separator line ("-----...") drops itself and the line after it, a line starting with "Name" is
// a heading. Raises the size conversion error at the first line that is not a module line.
QList<QByteArray> ParseModuleListing(QIODevice& listing, const QLocale& locale);

// The records ordered by the locale's comparison that ignores case; records it cannot tell
// apart are ordered by their bytes.
QList<QByteArray> SortRecords(const QList<QByteArray>& records, const QLocale& locale);

// A field of a record: the text before the field's semicolon once the fields before it and their
// semicolons are cut off; empty when a semicolon is missing.
QStringView RecordField(QStringView record, int field);
