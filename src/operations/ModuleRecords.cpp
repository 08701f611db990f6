/*
 * Turns the tool's module listing into record lines "name;version;size;", with the byte count
 * rewritten in kilobytes, orders them, and splits a record back into its fields.
 * ParseModuleListing drops separator and heading lines and passes each other line to ModuleRecord,
 * which cuts two words with TakeWord and formats the third with FormatSizeKB. SortRecords then
 * orders the records by the locale, and RecordFields undoes the record layout for one line.
 */
#include "operations/ModuleRecords.h"

#include "bridge/AppError.h"
#include "bridge/TextLines.h"

#include <QCollator>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Six significant digits, rounded half away from zero like the whole numbers, trailing zeros
// dropped: 1234567.9 gives 1.23457E6.
QString ExponentForm(double value, const QLocale& locale) {
    // Only called for sizes of 1,000,000 or more, so the magnitude is never zero and the logarithm
    // is finite.
    const double magnitude = std::abs(value);
    int exponent = int(std::floor(std::log10(magnitude)));
    double digits = std::round(magnitude / std::pow(10.0, exponent - 5));
    // Rounding can carry to seven digits: 999999.7 gives exponent 5 and digits 1000000, so it
    // becomes 100000 with exponent 6 and prints as 1E6.
    if (digits >= 1e6) {
        digits = std::round(digits / 10);
        ++exponent;
    }
    QString mantissa = QString::number(qint64(digits));
    while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
        mantissa.chop(1);
    if (mantissa.size() > 1)
        mantissa.insert(1, locale.decimalPoint());
    return (value < 0 ? QStringLiteral("-") : QString()) + mantissa + u'E' +
           QString::number(exponent);
}

// Cuts the text before the first blank off the front of `rest`, together with that blank and the
// blanks after it; nothing is cut when there is no blank.
QByteArray TakeWord(QByteArray& rest) {
    const qsizetype blank = rest.indexOf(' ');
    // Without a blank, `rest` is left whole.
    if (blank < 0)
        return {};
    QByteArray word = rest.left(blank);
    rest.remove(0, blank + 1);
    TrimLeadingSpaces(rest);
    return word;
}

} // namespace

void TrimLeadingSpaces(QByteArray& text) {
    qsizetype blanks = 0;
    // At least one character stays, so three blanks leave one; an empty text is left as it is.
    while (blanks < text.size() - 1 && text[blanks] == ' ')
        ++blanks;
    text.remove(0, blanks);
}

QByteArray FormatSizeKB(const QByteArray& byteCount, const QLocale& locale) {
    const QString text = QString::fromLocal8Bit(byteCount);
    QLocale strict = locale;
    // A grouped count such as "2,048" in an English locale is refused rather than read.
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double bytes = strict.toDouble(text, &ok);
    if (!ok || !std::isfinite(bytes))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    const double kilobytes = bytes / 1024;
    const double rounded = std::round(kilobytes);
    // Below a million the rounded value is written with the locale's own grouping, so 1536000
    // bytes gives "1,500  KB"; from a million on the unrounded kilobytes go to ExponentForm.
    const QString size = std::abs(rounded) >= 1e6 ? ExponentForm(kilobytes, locale)
                                                  : locale.toString(qint64(rounded));
    return (size + QStringLiteral("  KB")).toLocal8Bit();
}

QByteArray ModuleRecord(const QByteArray& moduleLine, const QLocale& locale) {
    QByteArray rest = moduleLine;
    const QByteArray name = TakeWord(rest);
    const QByteArray version = TakeWord(rest);
    // The byte count must be followed by a blank; otherwise it is empty and FormatSizeKB raises
    // its error.
    const qsizetype blank = rest.indexOf(' ');
    const QByteArray byteCount = blank < 0 ? QByteArray() : rest.left(blank);
    return name + ';' + version + ';' + FormatSizeKB(byteCount, locale) + ';';
}

QList<QByteArray> ParseModuleListing(QIODevice& listing, const QLocale& locale) {
    QList<QByteArray> records;
    while (!listing.atEnd()) {
        const QByteArray line = ReadTextLine(listing);
        // The line after a separator is dropped unread.
        if (line.startsWith("-----")) {
            ReadTextLine(listing);
            continue;
        }
        if (line.startsWith("Name"))
            continue;
        // Any line that is neither a separator nor a heading must be a module line, or the size
        // error ends the whole parse.
        records << ModuleRecord(line, locale);
    }
    return records;
}

QList<QByteArray> SortRecords(QList<QByteArray> records, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The C locale's collator compares code points and ignores the case setting.
    const bool foldCase = locale.language() == QLocale::C;
    QList<QCollatorSortKey> keys;
    keys.reserve(records.size());
    for (const QByteArray& record : records) {
        const QString text = QString::fromLocal8Bit(record);
        keys << collator.sortKey(foldCase ? text.toCaseFolded() : text);
    }
    QList<qsizetype> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    // Records the collation cannot tell apart keep a fixed order: by their bytes.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int order = keys[a].compare(keys[b]);
        return order != 0 ? order < 0 : records[a] < records[b];
    });
    QList<QByteArray> sorted;
    sorted.reserve(records.size());
    for (qsizetype i : order)
        sorted << std::move(records[i]);
    return sorted;
}

std::array<QByteArray, 3> RecordFields(const QByteArray& record) {
    std::array<QByteArray, 3> fields;
    QByteArray rest = record;
    for (QByteArray& field : fields) {
        const qsizetype semicolon = rest.indexOf(';');
        // A record with fewer than three semicolons leaves the later fields empty: "app;1.0;"
        // gives "app", "1.0" and "".
        if (semicolon < 0)
            continue;
        field = rest.left(semicolon);
        rest.remove(0, semicolon + 1);
    }
    return fields;
}
