#include "answers/ModuleRecords.h"

#include "answers/Pacer.h"
#include "base/AppError.h"
#include "base/LocalText.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef Q_OS_WIN
#include <QCollator>
#else
#include <unicode/ucol.h>
#endif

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

QByteArray SizeFormatter::operator()(QByteArrayView byteCount) const {
    QByteArray text;
    AppendTo(text, byteCount);
    return text;
}

// Plain byte counts under a million bytes need no locale at all: no separator, no exponent.
void SizeFormatter::AppendTo(QByteArray& text, QByteArrayView byteCount) const {
    if (m_asciiDigits && IsPlainCount(byteCount)) {
        qint64 bytes = 0;
        for (char digit : byteCount)
            bytes = bytes * 10 + (digit - '0');
        const qint64 rounded = (bytes + 512) / 1024;
        if (rounded < 1000) {
            char digits[3];
            char* start = digits + sizeof digits;
            qint64 rest = rounded;
            do {
                *--start = char('0' + rest % 10);
                rest /= 10;
            } while (rest > 0);
            text.append(start, digits + sizeof digits - start).append("  KB");
            return;
        }
    }
    text.append(FormatSizeKB(byteCount, m_locale));
}

namespace {

// Large enough that reading costs few calls, small beside the records of a long listing.
constexpr qsizetype BlockSize = qsizetype{256} * 1024;
// How much longer than its module line a record may be, in all but exotic locales: the size text
// can be longer than the byte count it is made of. Room reserved and never used costs nothing.
constexpr qsizetype RecordGrowth = 24;

// Calls visit with each line of the device, without its end, reading a block at a time.
template <typename Visit> void ForEachLineInBlocks(QIODevice& device, Visit visit) {
    QByteArray block(BlockSize, Qt::Uninitialized);
    qsizetype kept = 0;
    for (;;) {
        // A line longer than the block makes it larger.
        if (kept == block.size())
            block.resize(2 * block.size());
        const qint64 read = device.read(block.data() + kept, block.size() - kept);
        if (read <= 0) {
            if (kept > 0)
                visit(WithoutLineEnd(QByteArrayView(block).first(kept)));
            return;
        }
        QByteArrayView rest = QByteArrayView(block).first(kept + qsizetype(read));
        // The part kept from the block before holds no line end.
        qsizetype end = rest.indexOf('\n', kept);
        while (end >= 0) {
            visit(WithoutLineEnd(rest.first(end + 1)));
            rest = rest.sliced(end + 1);
            end = rest.indexOf('\n');
        }
        kept = rest.size();
        std::memmove(block.data(), rest.data(), size_t(kept));
    }
}

// The number of lines, the device read back to its start.
qsizetype CountLines(QIODevice& device, Pacer& pacer) {
    QByteArray block(BlockSize, Qt::Uninitialized);
    qsizetype lines = 1;
    for (qint64 read; (read = device.read(block.data(), BlockSize)) > 0; pacer.Pause())
        lines += std::count(block.cbegin(), block.cbegin() + read, '\n');
    device.seek(0);
    return lines;
}

} // namespace

void ParseModuleLine(QByteArrayView moduleLine, const SizeFormatter& sizeText, ModuleList& into) {
    QByteArrayView rest = moduleLine;
    const QByteArrayView name = TakeWord(rest);
    const QByteArrayView version = TakeWord(rest);
    const qsizetype blank = rest.indexOf(' ');
    into.StartRecord(name, version);
    sizeText.AppendTo(into.Bytes(), blank < 0 ? QByteArrayView() : rest.first(blank));
    into.FinishRecord();
}

ModuleList ParseModuleListing(QIODevice& listing, const QLocale& locale) {
    Pacer none;
    return ParseModuleListing(listing, locale, none);
}

ModuleList ParseModuleListing(QIODevice& listing, const QLocale& locale, Pacer& pacer) {
    const SizeFormatter sizeText(locale);
    ModuleList records;
    if (!listing.isSequential()) {
        const qsizetype lines = CountLines(listing, pacer);
        records.Reserve(lines, listing.size() + lines * RecordGrowth);
    }
    bool afterSeparator = false;
    ForEachLineInBlocks(listing, [&](QByteArrayView line) {
        pacer.Step();
        if (std::exchange(afterSeparator, false))
            return;
        if (line.startsWith("-----"))
            afterSeparator = true;
        else if (!line.startsWith("Name"))
            ParseModuleLine(line, sizeText, records);
    });
    return records;
}

namespace {

// A record's place in the sort: the first bytes of its key as one number, which settles most
// comparisons without looking at the keys themselves, and the record's number (a listing of
// 2^32 records would not fit in memory). Kept in halves, so that an entry takes 12 bytes.
struct SortEntry {
    SortEntry(quint64 prefix, qsizetype number)
        : prefixHigh(quint32(prefix >> 32)), prefixLow(quint32(prefix)), record(quint32(number)) {}
    quint64 Prefix() const { return quint64(prefixHigh) << 32 | prefixLow; }

    quint32 prefixHigh;
    quint32 prefixLow;
    quint32 record;
};

constexpr size_t PrefixBytes = sizeof(quint64);

// The key's first bytes, big-endian, padded with zero bytes: numbers that order as the keys do.
quint64 KeyPrefix(QByteArrayView key) {
    quint64 prefix = 0;
    for (size_t i = 0; i < PrefixBytes; ++i)
        prefix = prefix << 8 | (qsizetype(i) < key.size() ? uchar(key[qsizetype(i)]) : 0u);
    return prefix;
}

int CompareBytes(QByteArrayView a, QByteArrayView b) {
    return std::string_view(a.data(), size_t(a.size()))
        .compare(std::string_view(b.data(), size_t(b.size())));
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Eight ASCII bytes read as one big-endian number, capitals made small in all of them at once.
quint64 FoldedWord(const char* bytes) {
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    word = qFromBigEndian(word);
    constexpr quint64 Ones = 0x0101010101010101u;
    constexpr quint64 HighBits = 0x8080808080808080u;
    // A byte's high bit is set where it is at least 'A', and where it is beyond 'Z'.
    const quint64 fromA = word + Ones * (0x80 - 'A');
    const quint64 beyondZ = word + Ones * (0x7f - 'Z');
    return word | ((fromA & ~beyondZ & HighBits) >> 2);
}

// The C locale's order of ASCII lines: their bytes with capitals made small.
int CompareFolded(QByteArrayView a, QByteArrayView b) {
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i + qsizetype(sizeof(quint64)) <= common; i += qsizetype(sizeof(quint64))) {
        const quint64 x = FoldedWord(a.data() + i);
        const quint64 y = FoldedWord(b.data() + i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    for (; i < common; ++i) {
        const uchar x = uchar(FoldAscii(a[i]));
        const uchar y = uchar(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

quint64 FoldedPrefix(QByteArrayView line) {
    char folded[PrefixBytes] = {};
    const qsizetype length = std::min(line.size(), qsizetype(PrefixBytes));
    std::transform(line.begin(), line.begin() + length, folded, FoldAscii);
    return KeyPrefix(QByteArrayView(folded, length));
}

// Every record's key (bytes in a QByteArray, text in a QString) in one buffer, made in the order
// of the records.
template <typename Buffer, typename View> class KeyBuffer {
public:
    KeyBuffer(qsizetype records, qsizetype size) {
        m_starts.reserve(size_t(records) + 1);
        m_starts.push_back(0);
        m_keys.reserve(size);
    }
    Buffer& Keys() { return m_keys; }
    void EndKey() { m_starts.push_back(m_keys.size()); }
    View Key(qsizetype record) const {
        const qsizetype start = m_starts[size_t(record)];
        return View(m_keys).sliced(start, m_starts[size_t(record) + 1] - start);
    }

private:
    Buffer m_keys;
    std::vector<qsizetype> m_starts;
};

// The record numbers of entries sorted in runs of `run`, merged in one pass: a tournament over
// the runs' first entries, each new winner found by replaying the games on its run's path to the
// top.
template <typename Less>
std::vector<quint32> MergedRuns(const std::vector<SortEntry>& entries, size_t run, Less less,
                                Pacer& pacer) {
    const size_t count = entries.size();
    const size_t runs = (count + run - 1) / run;
    std::vector<size_t> next(runs);
    for (size_t r = 0; r < runs; ++r)
        next[r] = r * run;
    const auto end = [&](size_t r) { return std::min((r + 1) * run, count); };
    // Whether run a's first entry left goes before run b's; `runs` stands for no run.
    const auto beats = [&](size_t a, size_t b) {
        if (a == runs || next[a] == end(a))
            return false;
        if (b == runs || next[b] == end(b))
            return true;
        return less(entries[next[a]], entries[next[b]]);
    };
    size_t leaves = 1;
    while (leaves < runs)
        leaves *= 2;
    // The winner of each game, node 1 the final; the runs are the leaves from `leaves` on.
    std::vector<size_t> winner(2 * leaves, runs);
    const auto play = [&](size_t node) {
        const size_t left = winner[2 * node];
        const size_t right = winner[2 * node + 1];
        winner[node] = beats(left, right) ? left : right;
    };
    for (size_t r = 0; r < runs; ++r)
        winner[leaves + r] = r;
    for (size_t node = leaves - 1; node >= 1; --node)
        play(node);
    std::vector<quint32> order;
    order.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t r = winner[1];
        order.push_back(entries[next[r]++].record);
        for (size_t node = (leaves + r) / 2; node >= 1; node /= 2)
            play(node);
        pacer.Step();
    }
    return order;
}

// The record numbers in the order of their entries' prefixes, then of compareKeys, then of the
// records' bytes. The runs are sorted one at a time, letting others run in between; each run's
// records lie close together, which keeps the comparisons that read them in the cache.
template <typename CompareKeys>
std::vector<quint32> Ordered(const ModuleList& records, std::vector<SortEntry> entries,
                             CompareKeys compareKeys, Pacer& pacer) {
    const auto less = [&](const SortEntry& a, const SortEntry& b) {
        if (a.Prefix() != b.Prefix())
            return a.Prefix() < b.Prefix();
        const int byKey = compareKeys(a.record, b.record);
        return byKey != 0 ? byKey < 0
                          : CompareBytes(records.Line(a.record), records.Line(b.record)) < 0;
    };
    constexpr size_t Run = 1 << 14;
    for (size_t from = 0; from < entries.size(); from += Run) {
        std::sort(entries.begin() + qsizetype(from),
                  entries.begin() + qsizetype(std::min(from + Run, entries.size())), less);
        pacer.Pause();
    }
    return MergedRuns(entries, Run, less, pacer);
}

// Entries and the order for keys made once per record into one buffer by makeKey.
template <typename MakeKey>
std::vector<quint32> OrderedByKeys(const ModuleList& records, MakeKey makeKey, Pacer& pacer) {
    KeyBuffer<QByteArray, QByteArrayView> keys(records.Count(), 2 * records.Bytes().size());
    std::vector<SortEntry> entries;
    entries.reserve(size_t(records.Count()));
    for (qsizetype i = 0; i < records.Count(); ++i) {
        const qsizetype start = keys.Keys().size();
        makeKey(records.Line(i), keys.Keys());
        keys.EndKey();
        entries.emplace_back(KeyPrefix(QByteArrayView(keys.Keys()).sliced(start)), i);
        pacer.Step();
    }
    return Ordered(
        records, std::move(entries),
        [&keys](qsizetype a, qsizetype b) { return CompareBytes(keys.Key(a), keys.Key(b)); },
        pacer);
}

// The C locale's collator compares its keys as C strings where it has ICU: only the part before
// a NUL counts there. On Windows it compares the whole texts.
#ifdef Q_OS_WIN
constexpr bool KeysEndAtNul = false;
#else
constexpr bool KeysEndAtNul = true;
#endif

// The C locale's key of a line that is not plain ASCII: its text case-folded, in UTF-8 (which
// orders as the code points do).
void AppendFoldedKey(QByteArrayView line, QByteArray& keys) {
    const QByteArray folded = FromLocal8Bit(line).toCaseFolded().toUtf8();
    const qsizetype nul = KeysEndAtNul ? folded.indexOf('\0') : -1;
    keys.append(nul < 0 ? QByteArrayView(folded) : QByteArrayView(folded).first(nul));
}

#ifndef Q_OS_WIN
// The locale's collation that ignores case, as QCollator sets it up; its sort keys compare as
// bytes. Normalising changes nothing for ASCII text, whose collator can skip it.
class CaseInsensitiveCollation {
public:
    explicit CaseInsensitiveCollation(const QLocale& locale)
        : m_ascii(Open(locale, UCOL_OFF)), m_other(Open(locale, UCOL_ON)) {}
    ~CaseInsensitiveCollation() {
        for (UCollator* collator : {m_ascii, m_other}) {
            if (collator)
                ucol_close(collator);
        }
    }
    CaseInsensitiveCollation(const CaseInsensitiveCollation&) = delete;
    CaseInsensitiveCollation& operator=(const CaseInsensitiveCollation&) = delete;

    // A collator that cannot be had gives every line an empty key, as QCollator does.
    void AppendKey(QByteArrayView line, QByteArray& keys) {
        if (IsAscii(line)) {
            m_text.resize(size_t(line.size()));
            std::transform(line.begin(), line.end(), m_text.begin(),
                           [](char c) { return char16_t(uchar(c)); });
            AppendKey(m_ascii, m_text.data(), line.size(), keys);
        } else {
            const QString text = FromLocal8Bit(line);
            AppendKey(m_other, reinterpret_cast<const char16_t*>(text.utf16()), text.size(), keys);
        }
    }

private:
    static UCollator* Open(const QLocale& locale, UColAttributeValue normalization) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* collator =
            ucol_open(locale.bcp47Name().replace(u'-', u'_').toLatin1().constData(), &status);
        if (U_FAILURE(status))
            return nullptr;
        const std::pair<UColAttribute, UColAttributeValue> settings[] = {
            {UCOL_NORMALIZATION_MODE, normalization},
            {UCOL_STRENGTH, UCOL_SECONDARY},
            {UCOL_NUMERIC_COLLATION, UCOL_OFF},
            {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
        };
        for (const auto& [attribute, value] : settings) {
            status = U_ZERO_ERROR;
            ucol_setAttribute(collator, attribute, value, &status);
        }
        return collator;
    }

    static void AppendKey(const UCollator* collator, const char16_t* text, qsizetype length,
                          QByteArray& keys) {
        if (!collator)
            return;
        const qsizetype at = keys.size();
        qsizetype room = 16 + length + (length >> 2);
        for (;;) {
            keys.resize(at + room);
            const int size =
                ucol_getSortKey(collator, text, int(length),
                                reinterpret_cast<uint8_t*>(keys.data() + at), int(room));
            if (size <= room) {
                keys.resize(at + size);
                return;
            }
            room = size;
        }
    }

    UCollator* m_ascii;
    UCollator* m_other;
    std::vector<char16_t> m_text;
};
#endif

} // namespace

namespace {

std::vector<quint32> SortOrder(const ModuleList& records, const QLocale& locale, Pacer& pacer) {
    // The C locale's collator compares code points and ignores the case setting.
    if (locale.language() == QLocale::C) {
        bool allAscii = true;
        for (qsizetype i = 0; i < records.Count() && allAscii; ++i) {
            const QByteArrayView line = records.Line(i);
            allAscii = IsAscii(line) && !(KeysEndAtNul && line.contains('\0'));
            pacer.Step();
        }
        // Lower-case ASCII bytes order as the folded text's code points do, without a key.
        if (allAscii) {
            std::vector<SortEntry> entries;
            entries.reserve(size_t(records.Count()));
            for (qsizetype i = 0; i < records.Count(); ++i) {
                entries.emplace_back(FoldedPrefix(records.Line(i)), i);
                pacer.Step();
            }
            return Ordered(
                records, std::move(entries),
                [&records](qsizetype a, qsizetype b) {
                    return CompareFolded(records.Line(a), records.Line(b));
                },
                pacer);
        }
        return OrderedByKeys(records, AppendFoldedKey, pacer);
    }
#ifdef Q_OS_WIN
    // Without ICU, Qt's sort keys on Windows hold uninitialised bytes after the system's key, so
    // two equal texts need not compare equal: the system's comparison is used directly, on the
    // lines' texts held in one buffer.
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    KeyBuffer<QString, QStringView> texts(records.Count(), records.Bytes().size());
    std::vector<SortEntry> entries;
    entries.reserve(size_t(records.Count()));
    for (qsizetype i = 0; i < records.Count(); ++i) {
        texts.Keys().append(FromLocal8Bit(records.Line(i)));
        texts.EndKey();
        entries.emplace_back(0, i);
        pacer.Step();
    }
    return Ordered(
        records, std::move(entries),
        [&](qsizetype a, qsizetype b) { return collator.compare(texts.Key(a), texts.Key(b)); },
        pacer);
#else
    CaseInsensitiveCollation collation(locale);
    return OrderedByKeys(
        records,
        [&collation](QByteArrayView line, QByteArray& keys) { collation.AppendKey(line, keys); },
        pacer);
#endif
}

} // namespace

OrderedModuleList SortRecords(ModuleList records, const QLocale& locale) {
    Pacer none;
    return SortRecords(std::move(records), locale, none);
}

OrderedModuleList SortRecords(ModuleList records, const QLocale& locale, Pacer& pacer) {
    std::vector<quint32> order = SortOrder(records, locale, pacer);
    return OrderedModuleList(std::move(records), std::move(order));
}
