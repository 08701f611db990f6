#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <type_traits>

class QIODevice;

// The module list's record format: one line per module, "name;version;size text;", the name and
// version exactly the bytes the tool printed.

// One module's three fields in one text laid out as a record line, with where each field starts
// kept beside it: a name or version holding ';' stays whole, and a long listing stays one text a
// module.
template <typename Text> struct FieldedRecord {
    using View = std::conditional_t<std::is_same_v<Text, QString>, QStringView, QByteArrayView>;

    Text line;
    qsizetype versionAt = 0;
    qsizetype sizeAt = 0;

    static FieldedRecord FromFields(View name, View version, View size) {
        FieldedRecord record;
        record.line.reserve(name.size() + version.size() + size.size() + 3);
        for (View field : {name, version, size})
            record.line.append(field).append(typename Text::value_type(';'));
        record.versionAt = name.size() + 1;
        record.sizeAt = record.versionAt + version.size() + 1;
        return record;
    }

    // Field 0 the name, 1 the version, 2 the size text; empty for any other number.
    View Field(int field) const {
        if (line.isEmpty() || field < 0 || field > 2)
            return {};
        const qsizetype starts[] = {0, versionAt, sizeAt, line.size()};
        return View(line).sliced(starts[field], starts[field + 1] - starts[field] - 1);
    }
};

// A record as the record file holds it, in the user's 8-bit code page.
using ModuleRecord = FieldedRecord<QByteArray>;
// A record as the grid shows it.
using GridRow = FieldedRecord<QString>;

GridRow ToGridRow(const ModuleRecord& record);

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

private:
    QLocale m_locale;
    bool m_asciiDigits;
};

// The record of one module line: its first three blank-separated words.
ModuleRecord ParseModuleLine(QByteArrayView moduleLine, const SizeFormatter& sizeText);

// The records of the tool's module listing, in the order printed. Lines end at LF or CR LF. A
// separator line ("-----...") drops itself and the line after it, a line starting with "Name" is
// a heading. Raises the size conversion error at the first line that is not a module line.
QList<ModuleRecord> ParseModuleListing(QIODevice& listing, const QLocale& locale);

// The records ordered by the locale's comparison of their lines that ignores case; records it
// cannot tell apart are ordered by their bytes.
QList<ModuleRecord> SortRecords(const QList<ModuleRecord>& records, const QLocale& locale);
