/*
 * Checks that ReadHelpSitemap turns raw sitemap bytes into an ordered list of topics, each with a
 * name, a page and a depth. readsTheTopics_data holds one row per case, pairing the input bytes
 * with the topics expected. readsTheTopics fetches each row, parses it, and compares the whole
 * list. The toString overload lets a failed comparison print the topics.
 */
#include "help/HelpSitemap.h"

#include <QTest>

// Registers HelpTopic so that a QList<HelpTopic> can serve as a column type in the test's data
// table.
Q_DECLARE_METATYPE(HelpTopic)

// How a failed comparison shows a topic.
char* toString(const HelpTopic& topic) {
    // Gives a mismatch a readable form, such as "One -> a.html#one (depth 1)".
    return QTest::toString(
        QStringLiteral("%1 -> %2 (depth %3)").arg(topic.name, topic.page).arg(topic.depth));
}

class TestHelpSitemap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheTopics_data();
    void readsTheTopics();
};

void TestHelpSitemap::readsTheTopics_data() {
    QTest::addColumn<QByteArray>("sitemap");
    QTest::addColumn<QList<HelpTopic>>("topics");
    // Depth follows list nesting. "Deep" sits two lists below the outer UL, so it has depth 2.
    // "Menu" is back in the outer list, so it has depth 0.
    QTest::newRow("nested lists") << QByteArray(R"(<UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Pages"><param name="Local" value="a.html"></OBJECT>
<UL>
  <LI><OBJECT type="text/sitemap"><param name="Name" value="One"><param name="Local" value="a.html#one"></OBJECT>
  <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Deep"><param name="Local" value="b.html"></OBJECT></UL>
</UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Menu"><param name="Local" value="menu.html"></OBJECT>
</UL>)")
                                  << QList<HelpTopic>{{"Pages", "a.html", 0},
                                                      {"One", "a.html#one", 1},
                                                      {"Deep", "b.html", 2},
                                                      {"Menu", "menu.html", 0}};
    // Tags and names in any case, values quoted either way or not at all, entities decoded, the
    // code page's letters kept.
    QTest::newRow("spelling")
        << QByteArray("<ul><li><object TYPE='text/sitemap'>"
                      "<PARAM Name=\"name\" VALUE='Tom &amp; &quot;Jerry&quot; \xe9t\xe9'>"
                      "<param name=local value=t.html></object></ul>")
        << QList<HelpTopic>{{"Tom & \"Jerry\" \u00e9t\u00e9", "t.html", 0}};
    // Objects of other kinds, entries without a name and the window's own settings are no topics.
    QTest::newRow("not topics")
        << QByteArray(
               R"(<OBJECT type="text/site properties"><param name="Name" value="Window"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Local" value="nameless.html"></OBJECT>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Kept"></OBJECT></UL>)")
        << QList<HelpTopic>{{"Kept", "", 0}};
}

void TestHelpSitemap::readsTheTopics() {
    QFETCH(QByteArray, sitemap);
    QFETCH(QList<HelpTopic>, topics);
    // The comparison covers order as well as content, so topics must come out in document order.
    // An entry without a Local parameter, such as "Kept", has an empty page.
    QCOMPARE(ReadHelpSitemap(sitemap), topics);
}

QTEST_APPLESS_MAIN(TestHelpSitemap)
#include "tst_HelpSitemap.moc"
