/*
 * Checks the command-line helpers against Windows argument rules. SplitCommandLine turns a line
 * into words, and QuoteArgument adds quotes and backslash escapes only where a value needs them.
 * The round-trip rows pass values through the quoters and back through the splitter, and the last
 * test pins the exact texts the JavaLoader command builders produce.
 */
#include "process/CommandLine.h"
#include "tool/JavaLoaderCommands.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsByWindowsRules_data();
    void splitsByWindowsRules();
    void quotesOnlyWhatNeedsIt_data();
    void quotesOnlyWhatNeedsIt();
    void splitterGivesBackWhatTheQuoterBuilt_data();
    void splitterGivesBackWhatTheQuoterBuilt();
    void commandTextsKeepTheirExactForm();
};

void TestCommandLine::splitsByWindowsRules_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "JavaLoader -u -wpw settime"
                           << QStringList{"JavaLoader", "-u", "-wpw", "settime"};
    // Unquoted blanks only separate, so the two blanks left by an empty password yield no empty
    // word and "-w" stays alone.
    QTest::newRow("empty password, two blanks")
        << "JavaLoader -u -w  save App" << QStringList{"JavaLoader", "-u", "-w", "save", "App"};
    QTest::newRow("quoted path") << "JavaLoader -u -w load \"C:\\My Files\\a.cod\""
                                 << QStringList{"JavaLoader", "-u", "-w", "load",
                                                "C:\\My Files\\a.cod"};
    QTest::newRow("quotes inside a word") << "x -w\"my pass\"" << QStringList{"x", "-wmy pass"};
    QTest::newRow("escaped quote") << "x a\\\"b" << QStringList{"x", "a\"b"};
    // The line holds two backslashes and then a quote: an even run before a quote halves to one
    // backslash, and the quote then ends the quoting, giving a\.
    QTest::newRow("backslashes before a quote") << "x \"a\\\\\" b" << QStringList{"x", "a\\", "b"};
    // Backslashes not followed by a quote are kept as they stand, trailing one included.
    QTest::newRow("backslashes alone stay") << "x a\\\\b\\" << QStringList{"x", "a\\\\b\\"};
    // Inside quotes, a doubled quote gives one literal quote and the quoting goes on: "a""b"
    // becomes a"b.
    QTest::newRow("doubled quote inside quotes") << "x \"a\"\"b\"" << QStringList{"x", "a\"b"};
    QTest::newRow("empty quoted argument") << "x \"\" y" << QStringList{"x", "", "y"};
    QTest::newRow("tabs separate") << "x\ta\t\tb" << QStringList{"x", "a", "b"};
    QTest::newRow("quoted program with blank")
        << "\"C:\\Program Files\\t.exe\" a" << QStringList{"C:\\Program Files\\t.exe", "a"};
    // The trailing backslash of the program's word escapes nothing, so the word ends at the blank.
    QTest::newRow("program keeps backslashes") << "C:\\t\\ a" << QStringList{"C:\\t\\", "a"};
    QTest::newRow("blank line") << "   " << QStringList{};
}

void TestCommandLine::splitsByWindowsRules() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(SplitCommandLine(line), words);
}

void TestCommandLine::quotesOnlyWhatNeedsIt_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("ordinary") << "secret1"
                              << "secret1";
    QTest::newRow("empty") << ""
                           << "";
    // No blank, tab or quote, so nothing is quoted and the backslashes stay single.
    QTest::newRow("backslash only") << "a\\b\\"
                                    << "a\\b\\";
    QTest::newRow("blank") << "my pass"
                           << "\"my pass\"";
    QTest::newRow("tab") << "a\tb"
                         << "\"a\tb\"";
    QTest::newRow("quote") << "a\"b"
                           << "\"a\\\"b\"";
    // Backslash then quote in a"b-style text: the backslash is doubled and the quote escaped, so
    // a\"b becomes "a\\\"b".
    QTest::newRow("backslash before quote") << "a\\\"b"
                                            << "\"a\\\\\\\"b\"";
    // The trailing backslash is doubled so that it does not escape the closing quote.
    QTest::newRow("trailing backslash with blank") << "a b\\"
                                                   << "\"a b\\\\\"";
}

void TestCommandLine::quotesOnlyWhatNeedsIt() {
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(QuoteArgument(value), quoted);
}

void TestCommandLine::splitterGivesBackWhatTheQuoterBuilt_data() {
    QTest::addColumn<QString>("value");
    for (const char* value :
         {"", "plain", "two words", " lead", "trail ", "\"", "\"\"", "a\\", "a\\\\\"b", "\\\"",
          "tab\there", "x\"y z\\", "\\\\server\\share x", "end\\\\", "semi;colon"})
        QTest::newRow(value) << QString::fromUtf8(value);
}

void TestCommandLine::splitterGivesBackWhatTheQuoterBuilt() {
    QFETCH(QString, value);
    // The value goes glued to -w through QuoteArgument and alone through QuoteArgumentAlways; for
    // the empty value, "-w" stays a word and the always-quoted "" still gives an empty word.
    const QString line = QStringLiteral("tool -w") + QuoteArgument(value) +
                         QStringLiteral(" load ") + QuoteArgumentAlways(value);
    QCOMPARE(SplitCommandLine(line),
             (QStringList{"tool", QStringLiteral("-w") + value, "load", value}));
}

void TestCommandLine::commandTextsKeepTheirExactForm() {
    QCOMPARE(JavaLoader::FullCommandLine(JavaLoader::QueryPrefix, "pw", JavaLoader::DeviceInfo),
             QStringLiteral("javaloader.exe -u -wpw deviceinfo"));
    // The leading blank is part of the text; after an empty password it makes two blanks, which
    // the empty-password row shows the splitter reads as one separator.
    QCOMPARE(JavaLoader::SaveCommand("App"), QStringLiteral(" save App"));
    QCOMPARE(JavaLoader::EraseCommand("App"), QStringLiteral("erase -f App"));
    QCOMPARE(JavaLoader::LoadCommand("C:\\My Files\\a.cod"),
             QStringLiteral("load \"C:\\My Files\\a.cod\""));
    QCOMPARE(JavaLoader::ScreenShot, QStringLiteral("screenshot BBScreenShot.bmp"));
    // The password has a blank and quotes, so it is wrapped in quotes, with each inner quote
    // escaped and the whole glued to -w.
    QCOMPARE(JavaLoader::FullCommandLine(JavaLoader::RunPrefix, "my \"pass\"", JavaLoader::SetTime),
             QStringLiteral("JavaLoader -u -w\"my \\\"pass\\\"\" settime"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
