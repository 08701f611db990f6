/*
 * Tests of the module listing's records: size formatting in kilobytes under several locales,
 * parsing of the tool's listing into a ModuleList, the fields and lines a record keeps, and
 * SortRecords, whose case-insensitive order is checked against QCollator itself on 40000 random
 * records. The helpers turn record lists into their lines, rebuild the record file from
 * RecordFilePieces, build lists from "name;version;size;" lines and work out the collator's order
 * with ties broken by bytes. Most checks compare ResultOrError's text, so a failure's message is
 * part of what is expected.
 */
#include "answers/ModuleRecords.h"
#include "base/LocalText.h"
#include "support/ErrorText.h"

#include <QBuffer>
#include <QCollator>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

// en_US groups digits with commas; the C locale groups none and is the locale the listing tests
// parse with.
const QLocale Comma(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale NoSeparator = QLocale::c();
// Locales whose own rules group digits otherwise: in twos above the thousands, or not at all
// below ten thousand.
const QLocale Indian(QLocale::Hindi, QLocale::India);
const QLocale Spanish(QLocale::Spanish, QLocale::Spain);

// Serves both ModuleList and OrderedModuleList; each line is copied out of its view.
template <typename List> QList<QByteArray> Lines(const List& records) {
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < records.Count(); ++i)
        lines << records.Line(i).toByteArray();
    return lines;
}

// The record file as it is written: its pieces one after another, each of whole records.
QByteArray RecordFile(const OrderedModuleList& records) {
    RecordFilePieces pieces(records);
    QByteArray file;
    // The loop ends at the first empty piece; a piece not ending on CR LF returns a marker text
    // that no expected file holds, so the comparison fails.
    for (QByteArrayView piece; !(piece = pieces()).isEmpty();) {
        if (!piece.endsWith("\r\n"))
            return "a piece ends within a record";
        file += piece;
    }
    return file;
}

// Records of lines whose names and versions hold no ';'.
ModuleList Records(const QList<QByteArray>& lines) {
    ModuleList records;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(';');
        // The line's trailing ';' leaves an empty fourth field, which is not used.
        records.Append(fields[0], fields[1], fields[2]);
    }
    return records;
}

// The order as the collator's own comparison gives it, ties by bytes: what the sort's keys must
// reproduce.
QList<QByteArray> CollatorOrder(QList<QByteArray> lines, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto text = [&](const QByteArray& line) {
        const QString decoded = FromLocal8Bit(line);
        // Only the C locale's text is case-folded here; other locales rely on the collator's
        // case-insensitive setting.
        return locale.language() == QLocale::C ? decoded.toCaseFolded() : decoded;
    };
    const auto compare = [&](const QString& a, const QString& b) {
#ifdef Q_OS_WIN
        // Without ICU a real locale's sort keys hold uninitialised bytes: its comparison is the
        // system's.
        if (locale.language() != QLocale::C)
            return collator.compare(a, b);
#endif
        return collator.sortKey(a).compare(collator.sortKey(b));
    };
    std::sort(lines.begin(), lines.end(), [&](const QByteArray& a, const QByteArray& b) {
        const int byKey = compare(text(a), text(b));
        // Lines the collator holds equal, such as BETA and Beta, fall back to byte order, so there
        // is one expected order.
        return byKey != 0 ? byKey < 0 : a < b;
    });
    return lines;
}

// Pieces of names beside the ASCII ones: any bytes, and the NUL alone.
const QStringList AnyOther{"\u00e9", "\u00c9", "e\u0301", "\u00df", "ss",
                           "\u0131", "\u4e2d", "<ff>",    "<nul>"};
const QStringList Nul{"<nul>"};

// A module name of a few characters drawn from a small alphabet, so that many names share
// their beginnings and differ in case, accents or punctuation only; a quarter of them from
// `other` where it holds any.
QByteArray RandomName(QRandomGenerator& random, const QStringList& other) {
    static const QStringList Ascii{"a", "A", "b", "B", "z", "_", "-", ".", "0", "9", "\t", "~"};
    QByteArray name;
    // bounded(12) gives 0 to 11 pieces, so empty names occur too.
    const int length = random.bounded(12);
    for (int i = 0; i < length; ++i) {
        const bool fromOther = !other.isEmpty() && random.bounded(4) == 0;
        const QString& piece = fromOther ? other[random.bounded(int(other.size()))]
                                         : Ascii[random.bounded(int(Ascii.size()))];
        // The markers become a lone 0xff byte, never valid UTF-8, and a NUL byte; any other piece
        // is added as its UTF-8.
        name += piece == "<ff>"    ? QByteArray("\xff")
                : piece == "<nul>" ? QByteArray(1, '\0')
                                   : piece.toUtf8();
    }
    return name;
}

} // namespace

class TestModuleRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatsSizes_data();
    void formatsSizes();
    void parsesTheListing_data();
    void parsesTheListing();
    void trimsLeadingSpaces_data();
    void trimsLeadingSpaces();
    void sortsIgnoringCase_data();
    void sortsIgnoringCase();
    void readsRecordFields_data();
    void readsRecordFields();
    void sortsAsTheCollatorCompares_data();
    void sortsAsTheCollatorCompares();
};

void TestModuleRecords::formatsSizes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("size");
    // Sizes are bytes divided by 1024 and rounded, halves going up: 1536 is 1.5 KB and gives 2,
    // 1535 gives 1, 512 gives 1. From 999999.5 KB on (1023999488 bytes) the text switches to
    // exponent form with six significant digits, so 1264197529.6 bytes, 1234567.9 KB, shows as
    // 1.23457E6. Each size makes one row for en_US and one for C, which differ only in digit
    // groups.
    const struct {
        const char* bytes;
        const char* comma;
        const char* none;
    } sizes[] = {
        {"2048", "2  KB", "2  KB"},
        {"1536", "2  KB", "2  KB"},
        {"1535", "1  KB", "1  KB"},
        {"512", "1  KB", "1  KB"},
        {"511", "0  KB", "0  KB"},
        {"123456", "121  KB", "121  KB"},
        {"1234567", "1,206  KB", "1206  KB"},
        {"-2048", "-2  KB", "-2  KB"},
        {"2e3", "2  KB", "2  KB"},
        {" 2048 ", "2  KB", "2  KB"},
        {"1023999487", "999,999  KB", "999999  KB"},
        {"1023999488", "1E6  KB", "1E6  KB"},
        {"1264197529.6", "1.23457E6  KB", "1.23457E6  KB"},
        {"1264194560", "1.23457E6  KB", "1.23457E6  KB"},
        {"-1264197529.6", "-1.23457E6  KB", "-1.23457E6  KB"},
        {"10239999488", "1E7  KB", "1E7  KB"},
        {"", "'' is not a valid floating point value", "'' is not a valid floating point value"},
        {"12x4", "'12x4' is not a valid floating point value",
         "'12x4' is not a valid floating point value"},
        {"1,024", "'1,024' is not a valid floating point value",
         "'1,024' is not a valid floating point value"},
        {"nan", "'nan' is not a valid floating point value",
         "'nan' is not a valid floating point value"},
    };
    // Surrounding blanks and exponent forms such as 2e3 are read, while grouped digits like 1,024
    // and nan are refused even under en_US.
    for (const auto& row : sizes) {
        QTest::addRow("%s, comma", row.bytes) << Comma << QByteArray(row.bytes) << row.comma;
        QTest::addRow("%s, none", row.bytes) << NoSeparator << QByteArray(row.bytes) << row.none;
    }
    // German reads the decimal comma and writes its comma in the exponent form too.
    QTest::newRow("decimal comma") << German << QByteArray("1264197529,6") << "1,23457E6  KB";
    QTest::newRow("dot groups") << German << QByteArray("1234567") << "1.206  KB";
    // Groups are always of three digits with the locale's separator, whatever the locale's own
    // grouping rule.
    QTest::newRow("groups of three where the locale groups in twos")
        << Indian << QByteArray("1023999487") << "999,999  KB";
    QTest::newRow("a group of four digits where the locale has none")
        << Spanish << QByteArray("1234567") << "1.206  KB";
    QTest::newRow("negative groups") << Spanish << QByteArray("-1023999487") << "-999.999  KB";
}

void TestModuleRecords::formatsSizes() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, size);
    QCOMPARE(ResultOrError([&] { return FormatSizeKB(bytes, locale); }), size);
    // FormatSizeKB and a SizeFormatter built once for the locale must give the same text, errors
    // included.
    QCOMPARE(ResultOrError([&] { return SizeFormatter(locale)(bytes); }), size);
}

void TestModuleRecords::parsesTheListing_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QString>("records");
    // A line beginning with Name is dropped as a heading, and the one line after each line of
    // dashes is skipped, so System modules and skipped never become records; text after the size,
    // such as the date, is ignored, and a bare LF ends a line too.
    QTest::newRow("headings, separators and modules")
        << QByteArray("Name      Version   Size\r\n"
                      "------------------------\r\n"
                      "System modules\r\n"
                      "core_os 4.5.0.18 2048 2026-01-01\r\n"
                      "-----\r\n"
                      "skipped 1.0 1 \r\n"
                      "Beta 1.0 1536 \n")
        << "core_os;4.5.0.18;2  KB;|Beta;1.0;2  KB;";
    QTest::newRow("separator as the last line") << QByteArray("a 1 2048 \r\n-----") << "a;1;2  KB;";
    QTest::newRow("empty line after a separator")
        << QByteArray("-----\r\n\r\na 1 0 \r\n") << "a;1;0  KB;";
    // Even NameService is dropped as a heading.
    QTest::newRow("module named like the heading") << QByteArray("NameService 1.0 2048 \r\n") << "";
    QTest::newRow("several blanks") << QByteArray("abc   1.0    2048   x\r\n") << "abc;1.0;2  KB;";
    // A tab belongs to its field: abc\t1.0 is one name, 2048 becomes the version and 5 the size,
    // and 5 bytes round to 0 KB.
    QTest::newRow("a tab is no blank")
        << QByteArray("abc\t1.0 2048 5 \r\n") << "abc\t1.0;2048;0  KB;";
    // A leading space makes an empty name, shifting abc to the version and 1.0 to the size, which
    // rounds to 0 KB.
    QTest::newRow("leading blank") << QByteArray(" abc 1.0 2048 \r\n") << ";abc;0  KB;";
    QTest::newRow("bytes kept") << QString("caf\u00e9;x 1 2048 \r\n").toLocal8Bit()
                                << "caf\u00e9;x;1;2  KB;";
    QTest::newRow("empty") << QByteArray() << "";
    // The capture is read in blocks of 256 KiB.
    const QByteArray longName(600 * 1024, 'n');
    // The 600 KiB name runs over three blocks, so a line must be joined across block ends; the
    // last line needs no line end.
    QTest::newRow("lines longer than a block")
        << QByteArray("a 1 0 \r\n" + longName + " 1 2048 \r\nz 2 0 ")
        << QString::fromLatin1("a;1;0  KB;|" + longName + ";1;2  KB;|z;2;0  KB;");
    // The size must be followed by a space: b's line ends right after 2048, so its size field is
    // empty and the result is the error, though a's line was good.
    QTest::newRow("size ends the line")
        << QByteArray("a 1 2048 \r\nb 1 2048\r\n") << "'' is not a valid floating point value";
    // An empty line is not skipped but read as a record with an empty size.
    QTest::newRow("empty line") << QByteArray("a 1 2048 \r\n\r\n")
                                << "'' is not a valid floating point value";
    QTest::newRow("word as size") << QByteArray("BrokenModule 1.0.0 12x4 \r\n")
                                  << "'12x4' is not a valid floating point value";
}

void TestModuleRecords::parsesTheListing() {
    QFETCH(QByteArray, listing);
    QFETCH(QString, records);
    QBuffer buffer(&listing);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(
        ResultOrError([&] { return Lines(ParseModuleListing(buffer, NoSeparator)).join('|'); }),
        records);
}

void TestModuleRecords::trimsLeadingSpaces_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");
    // Only spaces are removed, and a text of spaces keeps its last one.
    QTest::newRow("blanks") << QByteArray("   ab ") << QByteArray("ab ");
    QTest::newRow("blanks only keep one") << QByteArray("    ") << QByteArray(" ");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("tab is no blank") << QByteArray("\t a") << QByteArray("\t a");
}

void TestModuleRecords::trimsLeadingSpaces() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QByteArrayView view = text;
    TrimLeadingSpaces(view);
    QCOMPARE(view.toByteArray(), trimmed);
}

void TestModuleRecords::sortsIgnoringCase_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << Comma;
    QTest::newRow("de_DE") << German;
    QTest::newRow("C") << NoSeparator;
}

void TestModuleRecords::sortsIgnoringCase() {
    QFETCH(QLocale, locale);
    const QList<QByteArray> records{"Beta;1;2  KB;", "abcd;1;2  KB;", "alpha;1;2  KB;",
                                    "abc;1;2  KB;",  "ab;2;2  KB;",   "ALPHABET;1;0  KB;"};
    // With BETA added, the two lines equal but for case come last, BETA first since E (0x45) comes
    // before e (0x65) in bytes.
    QCOMPARE(
        Lines(SortRecords(Records(records + QList<QByteArray>{"BETA;1;2  KB;"}), locale)).mid(5),
        (QList<QByteArray>{"BETA;1;2  KB;", "Beta;1;2  KB;"}));
    // Case is ignored and a shorter prefix comes first: alpha before ALPHABET before Beta.
    QCOMPARE(Lines(SortRecords(Records(records), locale)),
             (QList<QByteArray>{"ab;2;2  KB;", "abc;1;2  KB;", "abcd;1;2  KB;", "alpha;1;2  KB;",
                                "ALPHABET;1;0  KB;", "Beta;1;2  KB;"}));
}

// The fields stay as parsed, semicolons and all; the record line keeps the file's format.
void TestModuleRecords::readsRecordFields_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("record") << QByteArray("abc 1.0 2048 \r\n") << QByteArray("abc;1.0;2  KB;")
                            << QStringList{"abc", "1.0", "2  KB"};
    QTest::newRow("name holding a semicolon")
        << QByteArray("alpha;backup 1.0 2048 \r\n") << QByteArray("alpha;backup;1.0;2  KB;")
        << QStringList{"alpha;backup", "1.0", "2  KB"};
    QTest::newRow("version holding semicolons")
        << QByteArray("a 1;2;3 0 \r\n") << QByteArray("a;1;2;3;0  KB;")
        << QStringList{"a", "1;2;3", "0  KB"};
    QTest::newRow("empty name") << QByteArray(" a 0 \r\n") << QByteArray(";a;0  KB;")
                                << QStringList{"", "a", "0  KB"};
    // The name goes back to the tool: its text keeps the bytes that are no UTF-8.
    QTest::newRow("name in bytes that are no UTF-8")
        << QByteArray("caf\xe9 1.0 2048 \r\n") << QByteArray("caf\xe9;1.0;2  KB;")
        << QStringList{FromLocal8BitExact("caf\xe9"), "1.0", "2  KB"};
}

void TestModuleRecords::readsRecordFields() {
    QFETCH(QByteArray, listing);
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    QBuffer buffer(&listing);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const ModuleList records = ParseModuleListing(buffer, NoSeparator);
    QCOMPARE(records.Count(), 1);
    QCOMPARE(records.Line(0), line);
    // Bytes() is the whole record file: each line followed by CR LF.
    QCOMPARE(records.Bytes(), line + "\r\n");
    const OrderedModuleList shown = SortRecords(records, NoSeparator);
    // Sorting one record must leave the file as it was, written through the pieces.
    QCOMPARE(RecordFile(shown), line + "\r\n");
    QStringList read;
    for (int field = 0; field < 3; ++field) {
        // Field gives the raw bytes and Cell the text; a ';' in a name or version does not move
        // the field boundaries, so fields are not found by splitting the line.
        QCOMPARE(records.Field(0, field), ToLocal8BitExact(fields[field]));
        QCOMPARE(shown.Field(0, field), ToLocal8BitExact(fields[field]));
        read << shown.Cell(0, field);
    }
    QCOMPARE(read, fields);
    // Asking past the third field, or past the last record, gives an empty view or text rather
    // than failing.
    QCOMPARE(records.Field(0, 3), QByteArrayView());
    QCOMPARE(shown.Cell(0, 3), QString());
    QCOMPARE(shown.Cell(1, 0), QString());
}

void TestModuleRecords::sortsAsTheCollatorCompares_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("other");
    QTest::newRow("C, ASCII") << NoSeparator << QStringList();
    QTest::newRow("C, ASCII and NUL") << NoSeparator << Nul;
    QTest::newRow("C, any bytes") << NoSeparator << AnyOther;
    QTest::newRow("en_US, ASCII") << Comma << QStringList();
    QTest::newRow("en_US, any bytes") << Comma << AnyOther;
    QTest::newRow("de_DE, any bytes") << German << AnyOther;
}

// Random names and versions, many of them alike, more than one run of the sort: the order and
// the record file are the collator's, ties included.
void TestModuleRecords::sortsAsTheCollatorCompares() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, other);
    // A new seed each run widens what is tried; the failure message prints it so that run's
    // records can be made again from it.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    ModuleList records;
    for (int i = 0; i < 40000; ++i) {
        // Versions are 0 to 2, half of them followed by a random name, so many records tie on the
        // name and differ only after it.
        const QByteArray version = QByteArray::number(random.bounded(3)) +
                                   (random.bounded(2) ? "" : RandomName(random, other));
        records.Append(RandomName(random, other), version, "1  KB");
    }
    // The expected order is taken before records is moved into SortRecords; the other order would
    // read a moved-from list.
    const QList<QByteArray> expected = CollatorOrder(Lines(records), locale);
    const OrderedModuleList sorted = SortRecords(std::move(records), locale);
    if (Lines(sorted) != expected)
        QFAIL(qPrintable(QStringLiteral("order differs, seed %1").arg(seed)));
    // The record file must be the expected lines joined by CR LF with one after the last, so the
    // pieces follow the sorted order too.
    QCOMPARE(RecordFile(sorted), expected.join("\r\n") + "\r\n");
}

QTEST_GUILESS_MAIN(TestModuleRecords)
#include "tst_ModuleRecords.moc"
