#include "answers/ModuleRecords.h"

#include "base/AppError.h"
#include "base/LocalText.h"

#include <QCollator>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Six significant digits, rounded half away from zero like the whole numbers, trailing zeros
// dropped: 1234567.9 gives 1.23457E6.
QString ExponentForm(double value, const QLocale& locale) {
    const double magnitude = std::abs(value);
    int exponent = int(std::floor(std::log10(magnitude)));
    double digits = std::round(magnitude / std::pow(10.0, exponent - 5));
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
QByteArrayView TakeWord(QByteArrayView& rest) {
    const qsizetype blank = rest.indexOf(' ');
    if (blank < 0)
        return {};
    const QByteArrayView word = rest.first(blank);
    rest = rest.sliced(blank + 1);
    TrimLeadingSpaces(rest);
    return word;
}

bool IsPlainCount(QByteArrayView text) {
    return !text.isEmpty() && text.size() <= 15 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Sorts the records by their keys; records whose keys tie are ordered by their bytes.
template <typename Key, typename Compare>
QList<ModuleRecord> OrderedByKeys(const QList<ModuleRecord>& records, const QList<Key>& keys,
                                  Compare compare) {
    std::vector<std::pair<const Key*, qsizetype>> order;
    order.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        order.emplace_back(&keys[i], i);
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const int byKey = compare(*a.first, *b.first);
        return byKey != 0 ? byKey < 0 : records[a.second].line < records[b.second].line;
    });
    QList<ModuleRecord> sorted;
    sorted.reserve(records.size());
    for (const auto& entry : order)
        sorted << records[entry.second];
    return sorted;
}

// The digits of a whole number in the locale's digit characters, the locale's thousands
// separator (none where it omits them) after every third digit from the right.
QString GroupsOfThree(qint64 value, const QLocale& locale) {
    const QString digits = QString::number(value < 0 ? -value : value);
    const auto zero = char32_t(locale.zeroDigit().toUcs4().value(0, '0'));
    const QString separator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                                  ? QString()
                                  : locale.groupSeparator();
    QString text = value < 0 ? locale.negativeSign() : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        const char32_t digit = zero + char32_t(digits[i].unicode() - u'0');
        text += QString::fromUcs4(&digit, 1);
    }
    return text;
}

} // namespace

void TrimLeadingSpaces(QByteArrayView& text) {
    qsizetype blanks = 0;
    while (blanks < text.size() - 1 && text[blanks] == ' ')
        ++blanks;
    text = text.sliced(blanks);
}

QByteArray FormatSizeKB(QByteArrayView byteCount, const QLocale& locale) {
    const QString text = FromLocal8Bit(byteCount);
    QLocale strict = locale;
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double bytes = strict.toDouble(text, &ok);
    if (!ok || !std::isfinite(bytes))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    const double kilobytes = bytes / 1024;
    const double rounded = std::round(kilobytes);
    const QString size = std::abs(rounded) >= 1e6 ? ExponentForm(kilobytes, locale)
                                                  : GroupsOfThree(qint64(rounded), locale);
    return (size + QStringLiteral("  KB")).toLocal8Bit();
}

SizeFormatter::SizeFormatter(const QLocale& locale)
    : m_locale(locale), m_asciiDigits(locale.zeroDigit() == QStringLiteral("0")) {}

// Plain byte counts under a million bytes need no locale at all: no separator, no exponent.
QByteArray SizeFormatter::operator()(QByteArrayView byteCount) const {
    if (m_asciiDigits && IsPlainCount(byteCount)) {
        qint64 bytes = 0;
        for (char digit : byteCount)
            bytes = bytes * 10 + (digit - '0');
        const qint64 rounded = (bytes + 512) / 1024;
        if (rounded < 1000) {
            char text[8];
            char* end = text + sizeof text;
            constexpr std::string_view Unit = "  KB";
            char* start = std::copy_backward(Unit.begin(), Unit.end(), end);
            qint64 rest = rounded;
            do {
                *--start = char('0' + rest % 10);
                rest /= 10;
            } while (rest > 0);
            return QByteArray(start, end - start);
        }
    }
    return FormatSizeKB(byteCount, m_locale);
}

ModuleRecord ParseModuleLine(QByteArrayView moduleLine, const SizeFormatter& sizeText) {
    QByteArrayView rest = moduleLine;
    const QByteArrayView name = TakeWord(rest);
    const QByteArrayView version = TakeWord(rest);
    const qsizetype blank = rest.indexOf(' ');
    const QByteArray size = sizeText(blank < 0 ? QByteArrayView() : rest.first(blank));
    return ModuleRecord::FromFields(name, version, size);
}

GridRow ToGridRow(const ModuleRecord& record) {
    if (IsAscii(record.line))
        return {QString::fromLatin1(record.line), record.secondAt, record.thirdAt};
    return GridRow::FromFields(FromLocal8BitExact(record.Field(0)), FromLocal8Bit(record.Field(1)),
                               FromLocal8Bit(record.Field(2)));
}

QList<ModuleRecord> ParseModuleListing(QIODevice& listing, const QLocale& locale) {
    const SizeFormatter sizeText(locale);
    QList<ModuleRecord> records;
    bool afterSeparator = false;
    ForEachTextLine(listing.readAll(), [&](QByteArrayView line) {
        if (std::exchange(afterSeparator, false))
            return;
        if (line.startsWith("-----"))
            afterSeparator = true;
        else if (!line.startsWith("Name"))
            records << ParseModuleLine(line, sizeText);
    });
    return records;
}

QList<ModuleRecord> SortRecords(const QList<ModuleRecord>& records, const QLocale& locale) {
    // The C locale's collator compares code points and ignores the case setting.
    const bool cLocale = locale.language() == QLocale::C;
    // Lower-case ASCII bytes order as the folded text's code points do, without a collator.
    if (cLocale && std::all_of(records.begin(), records.end(),
                               [](const ModuleRecord& record) { return IsAscii(record.line); })) {
        QList<QByteArray> keys;
        keys.reserve(records.size());
        for (const ModuleRecord& record : records) {
            QByteArray key(record.line.size(), Qt::Uninitialized);
            std::transform(record.line.begin(), record.line.end(), key.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; });
            keys << key;
        }
        return OrderedByKeys(records, keys, [](const QByteArray& a, const QByteArray& b) {
            return std::string_view(a.data(), a.size()).compare({b.data(), size_t(b.size())});
        });
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
#ifdef Q_OS_WIN
    // Without ICU, Qt's sort keys on Windows hold uninitialised bytes after the system's key, so
    // two equal texts need not compare equal: the system's comparison is used directly.
    QList<QString> texts;
    texts.reserve(records.size());
    for (const ModuleRecord& record : records)
        texts << FromLocal8Bit(record.line);
    return OrderedByKeys(records, texts, [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b);
    });
#else
    QList<QCollatorSortKey> keys;
    keys.reserve(records.size());
    for (const ModuleRecord& record : records) {
        const QString text = FromLocal8Bit(record.line);
        keys << collator.sortKey(cLocale ? text.toCaseFolded() : text);
    }
    return OrderedByKeys(records, keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return a.compare(b);
    });
#endif
}
