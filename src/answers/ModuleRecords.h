#pragma once

#include "answers/ModuleList.h"
#include "answers/OrderedModuleList.h"
#include "answers/Pacer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>

class QIODevice;

// The module list's record format: one line per module, "name;version;size text;", the name and
// version exactly the bytes the tool printed.

// Removes blanks from the front while more than one character is left.
void TrimLeadingSpaces(QByteArrayView& text);

// "2  KB" for "2048": the byte count read as a number in the locale's notation (no thousands
// separators), divided by 1024, rounded half away from zero and written in groups of three digits
// with the locale's thousands separator between them, whatever grouping the locale itself uses;
// from 1,000,000 on in exponent form. Raises "'<text>' is not a valid
// floating point value" for anything that is not a number.
QByteArray FormatSizeKB(QByteArrayView byteCount, const QLocale& locale);

// FormatSizeKB with the locale looked at once, for the many sizes of a listing.
class SizeFormatter {
public:
    explicit SizeFormatter(const QLocale& locale);
    QByteArray operator()(QByteArrayView byteCount) const;
    void AppendTo(QByteArray& text, QByteArrayView byteCount) const;

private:
    QLocale m_locale;
    bool m_asciiDigits;
};

// Appends the record of one module line, its first three blank-separated words.
void ParseModuleLine(QByteArrayView moduleLine, const SizeFormatter& sizeText, ModuleList& into);

// The records of the tool's module listing, in the order printed. Lines end at LF or CR LF. A
// separator line ("-----...") drops itself and the line after it, a line starting with "Name" is
// a heading. Raises the size conversion error at the first line that is not a module line. The
// listing is read in blocks, never held whole.
ModuleList ParseModuleListing(QIODevice& listing, const QLocale& locale, Pacer& pacer);
ModuleList ParseModuleListing(QIODevice& listing, const QLocale& locale);

// The records ordered by the locale's comparison of their lines that ignores case; records it
// cannot tell apart are ordered by their bytes.
OrderedModuleList SortRecords(ModuleList records, const QLocale& locale, Pacer& pacer);
OrderedModuleList SortRecords(ModuleList records, const QLocale& locale);
